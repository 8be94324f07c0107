#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"
#include "script/ScriptReader.h"

#include <cstdint>
#include <istream>
#include <optional>

namespace zeltor::script {

// A recorded game, read back a line at a time for showing it again: the generator's seed first,
// then the events in their order, only those a recording holds (keys, clicks, advance, stall,
// dump, check). Nothing after `click close` is read, as the runner reads nothing after it. A line
// the runner refuses, or a script that is no recording (its first command is not `seed N`, or it
// sets, fires, queues draws or seeds again), throws a ScriptError whose text is the runner's
// "line N: what is wrong".
class RecordingReader {
public:
    // Reads up to the seed. The clock's limit is the runner's; a fuzzer sets a smaller one.
    explicit RecordingReader(std::istream& script,
                             std::int64_t clockLimitMs = ScriptReader::kLongestClockMs);

    std::uint64_t seed() const { return seed_; }

    // The next event, or nothing after CLOSE or at the end of the recording.
    std::optional<Command> next();

    // The number of the line read last.
    std::uint64_t lineNumber() const { return reader_.lineNumber(); }

private:
    ScriptReader reader_;
    std::uint64_t seed_ = 0;
    bool closed_ = false;
};

// Reads a whole recording through, checking every line, and gives its seed: the game is played
// along on a virtual clock, so that a `check` that finds another state than the recorded one is
// refused too (a ScriptError whose fault is Mismatch). It holds one line at a time, whatever the
// recording's length.
std::uint64_t checkRecording(std::istream& script,
                             std::int64_t clockLimitMs = ScriptReader::kLongestClockMs);

// The same, with what a replay's viewer needs too: the seed, and the recording's length on its
// clock (the sum of its advance and stall lines), which the check reaches anyway.
struct CheckedRecording {
    std::uint64_t seed = 0;
    TimerService::Micros length = 0;
};
CheckedRecording checkedRecording(std::istream& script,
                                  std::int64_t clockLimitMs = ScriptReader::kLongestClockMs);

} // namespace zeltor::script
