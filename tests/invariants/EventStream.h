#pragma once

#include "game/frmZeltor.h"
#include "script/Command.h"

#include <cstdint>
#include <deque>
#include <random>

namespace zeltor::invariants {

// An endless random stream of the events the platform can deliver to the window, each a command
// of the scenario runner, so that a stream that breaks an invariant replays there: key-downs
// (with bursts of repeats, as a held key gives) and key-ups of any 16-bit code, the two clicks,
// the event of any enabled timer at any moment and in any order, advances of the clock, and
// draws for the random source anywhere in [0, 1), its edges included.
//
// A timer's event comes only while the timer is enabled: a disabled timer raises nothing, so
// the stream never fires one. (Firing tmrCrushAndGameover with no crash under way would take a
// ship in the stopped state and leave Shipleft at -1, which no real event sequence can do.)
//
// Now and then the stream aims a shot: it steers the ship below a live enemy with the arrow keys
// and ship ticks, fires and raises the beam to it. In a stretch of skilled play it does nothing
// else, bringing enemies in one by one with low draws, so that games reach the fast paces and
// the score limit instead of ending in the first few thousand points.
class EventStream {
public:
    explicit EventStream(std::uint64_t seed) : random_(seed) {}

    // The next event, given the window as the previous events left it.
    script::Command next(const frmZeltor& form);

private:
    bool chance(int inOf);
    int uniform(int lowest, int highest);
    std::int16_t keyCode();
    float draw();
    script::Command fireEnabledTimer(const frmZeltor& form);
    void queueChaos(const frmZeltor& form);
    void queueSkilledPlay(const frmZeltor& form);
    bool queueAimedShot(const frmZeltor& form);
    void queueSteps(std::int16_t key, int ticks);

    std::mt19937_64 random_;
    std::deque<script::Command> pending_;
    int skilledShotsLeft_ = 0;
};

} // namespace zeltor::invariants
