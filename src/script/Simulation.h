#pragma once

#include "game/Game.h"
#include "script/Command.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zeltor::script {

// The game as the platform runs it, on a virtual clock that only the script moves: the window
// created from its stored description and loaded, its timers on the game's own timer service,
// and the random source starting from a fixed seed, so that every script is reproducible.
class Simulation {
public:
    // The clock goes no further than a virtual day, which a whole game of it plays in well under
    // a second; a fuzzer sets a smaller limit so that no input takes long.
    static constexpr std::int64_t kLongestClockMs = 86'400'000;
    static constexpr std::uint64_t kDefaultSeed = 0;

    explicit Simulation(std::int64_t clockLimitMs = kLongestClockMs);

    // Runs every command but Dump, which is the runner's. Throws a ScriptError when an advance
    // would take the clock past its limit; nothing runs then.
    void run(const Command& command);

    const frmZeltor& form() const { return game_.form; }
    const TimerService& timers() const { return game_.timers; }
    const RandomSource& random() const { return game_.random; }

    // The clock in milliseconds.
    double clockMs() const { return static_cast<double>(game_.timers.now()) / 1000.0; }

    // The whole state as one line of JSON, as `dump` prints it.
    std::string dump() const;

private:
    // Where `command` (advance, stall) takes the clock; a ScriptError past the clock's limit.
    TimerService::Micros clockAfter(TimerService::Micros micros, std::string_view command) const;

    std::int64_t clockLimitMs_;
    Game game_{RandomSource(kDefaultSeed)};
};

} // namespace zeltor::script
