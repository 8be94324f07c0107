#pragma once

#include "game/Game.h"
#include "script/Command.h"

#include <cstdint>
#include <string>

namespace zeltor::script {

// The game as the platform runs it, on a virtual clock that only the script moves: the window
// created from its stored description and loaded, its timers on the game's own timer service,
// and the random source starting from a fixed seed, so that every script is reproducible.
class Simulation {
public:
    static constexpr std::uint64_t kDefaultSeed = 0;

    // Applies every command but Dump, which is the runner's.
    void run(const Command& command);

    const frmZeltor& form() const { return game_.form; }
    const TimerService& timers() const { return game_.timers; }
    const RandomSource& random() const { return game_.random; }

    // The clock in milliseconds.
    double clockMs() const {
        return static_cast<double>(game_.timers.now()) / TimerService::kMicrosPerMs;
    }

    // The whole state as one line of JSON, as `dump` prints it.
    std::string dump() const;

private:
    Game game_{RandomSource(kDefaultSeed)};
};

} // namespace zeltor::script
