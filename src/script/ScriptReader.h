#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace zeltor::script {

// Reads a script a line at a time into commands, and checks each as it would run: the clock,
// which only advance and stall move, goes no further than its limit. The runner and the replay
// both read through it, so that whatever one refuses the other refuses, in the same words;
// neither ever holds more than one line of the script.
class ScriptReader {
public:
    using Micros = TimerService::Micros;

    // One advance goes no further than a virtual day, which a whole game of it plays in well
    // under a second, so that every line ends soon; a stall raises each timer once, whatever its
    // length. The clock as a whole goes no further than a thousand days: a window left open
    // that long records it a day a line, and the days no game runs take no time to play. A
    // fuzzer sets a smaller limit so that no input takes long.
    static constexpr std::int64_t kLongestAdvanceMs = 86'400'000;
    static constexpr std::int64_t kLongestClockMs = 1000 * kLongestAdvanceMs;
    static constexpr Micros kLongestAdvance = kLongestAdvanceMs * TimerService::kMicrosPerMs;

    explicit ScriptReader(std::istream& script, std::int64_t clockLimitMs = kLongestClockMs);

    // The next command, or nothing once the script has ended or cannot be read (bad()). A line
    // that does not read, a step past the clock's limit or running out of memory throws a
    // ScriptError about that line ("line N: what is wrong").
    std::optional<Command> next();

    // The number of the line read last, or of the one that could not be read.
    std::uint64_t lineNumber() const { return number_; }
    bool bad() const { return script_.bad(); }

private:
    // Throws when `micros` more would take the clock past its limit, or an advance is longer
    // than kLongestAdvanceMs.
    void checkClock(const Command& command, Micros micros);

    std::istream& script_;
    std::int64_t clockLimitMs_;
    std::string text_;
    std::uint64_t number_ = 0;
    // Where the commands read so far have taken the clock.
    Micros clock_ = 0;
};

} // namespace zeltor::script
