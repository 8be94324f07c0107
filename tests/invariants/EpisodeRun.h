#pragma once

#include "Coverage.h"
#include "game/Game.h"
#include "game/frmZeltor.h"
#include "script/Command.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zeltor::invariants {

// The check run between events: the first broken invariant, or nothing.
using InvariantCheck = std::function<std::optional<std::string>(const frmZeltor&)>;

// One window from creation to CLOSE, played as the scenario runner plays a script: each event
// is the very command a failure report's script line reads back to, so a report replays exactly.
// The window's random source is seeded as `seed N` seeds it. The check runs after every event, and
// an advance of the clock is played and checked one millisecond at a time, so a fault between two
// ticks is not hidden by a later one.
class EpisodeRun {
public:
    EpisodeRun(std::uint64_t seed, InvariantCheck check);

    // Applies the event; gives the broken invariant if one breaks during it.
    std::optional<std::string> apply(const script::Command& event);

    const frmZeltor& form() const { return game_.form; }
    const TimerService& timers() const { return game_.timers; }
    const RandomSource& random() const { return game_.random; }
    bool closed() const { return form().unloaded(); }
    const Coverage& coverage() const { return coverage_; }

private:
    std::optional<std::string> checkPoint();

    InvariantCheck check_;
    Game game_;
    Coverage coverage_;
    GameState lastState_;
    std::string lastHiscore_;
};

} // namespace zeltor::invariants
