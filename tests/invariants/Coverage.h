#pragma once

#include <cstdint>

namespace zeltor::invariants {

// How far a fuzzed stream got into the game, so a run that never left the stopped state, never
// crashed or never quickened the enemies cannot pass for a thorough one.
struct Coverage {
    std::uint64_t events = 0;
    std::uint64_t episodes = 0;     // fresh windows, each loaded and at last closed
    std::uint64_t gamesStarted = 0; // Stopped -> Playing
    std::uint64_t crashes = 0;      // Playing -> Crashed
    std::uint64_t shipsLost = 0;    // Crashed -> Playing
    std::uint64_t gamesLost = 0;    // Crashed -> Stopped
    std::uint64_t hiscoresBeaten = 0;
    std::uint64_t fastestPace = 0; // check points with tmrMoveEnemy at 5 ms
    std::uint64_t scoreLimit = 0;  // check points with Score at 32700
    std::int16_t topScore = 0;

    Coverage& operator+=(const Coverage& other);
};

} // namespace zeltor::invariants
