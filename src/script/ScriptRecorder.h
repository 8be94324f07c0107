#pragma once

#include "platform/TimerService.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zeltor::script {

// Writes a session of the window, as it goes, as a script that the scenario runner plays back
// exactly: the generator's seed first, then every event that reached the rules, in order.
//
// The timers' events are not written one by one: where every event came at its own instant,
// an `advance` to the clock's reading raises the same events in the same order, so a span of
// them is one line. A serve that the timers did not keep up with (the program was held up)
// is a `stall` line, which the runner serves the same way. Keys and clicks are written at
// once with the span before them; a span is also written when it reaches kLongestSpan, so a
// recording cut short by a crash or a kill loses at most that much of the timers' events.
class ScriptRecorder {
public:
    using Micros = TimerService::Micros;
    // Takes one whole line, without its line end.
    using LineSink = std::function<void(const std::string& line)>;

    static constexpr Micros kLongestSpan = 1'000'000;

    // Writes the header and `seed N`. The clock starts at 0.
    ScriptRecorder(std::uint64_t seed, LineSink sink);

    // The service's clock has moved on to `now`, every event on the way raised on time.
    void clockReached(Micros now);
    // The service was served late, from `from` straight to `to`: a `stall` line.
    void stalled(Micros from, Micros to);

    // Events about to reach the rules, the clock at `now`.
    void keyDown(Micros now, std::int16_t code);
    void keyUp(Micros now, std::int16_t code);
    void clickStart(Micros now);
    void clickClose(Micros now);

    // The window's state at `now` as the dump's JSON: a `dump` line, then the JSON as a comment,
    // so the runner's dump of the recording can be checked against it. Written once; a CLOSE
    // click after it follows it.
    void finalState(Micros now, std::string_view json);
    bool finished() const { return finished_; }

private:
    void event(Micros now, const std::string& line);
    // The span from the last line written to `now`, if any.
    void catchUp(Micros now);

    LineSink sink_;
    Micros written_ = 0;
    bool finished_ = false;
};

} // namespace zeltor::script
