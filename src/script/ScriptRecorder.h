#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zeltor::script {

// Writes a session of the window, as it goes, as a script that the scenario runner plays back
// exactly: the generator's seed first, then every command that reached the rules, in order,
// each as CommandText writes it.
//
// The clock's steps are not written one by one: consecutive `advance` steps raise the same
// events in the same order as one `advance` of their sum, so a span of them is one line,
// written before the next other command, or once it reaches kLongestSpan, so a recording cut
// short by a crash or a kill loses at most that much of the timers' events. A `stall` (the
// program was held up and served late) is written as it is.
//
// Once a second of the game's clock, and before the closing dump, a `check` line carries a
// short check of the state as it stands after the lines before it, so that a replay that goes
// another way (the rules or the platform changed) is caught where it parts from the recording.
//
// The clock as written goes no further than the runner's limit, a thousand days: a recording
// that reaches it stops there (kStoppedAtTheLimit), so that it stays playable.
class ScriptRecorder {
public:
    using Micros = TimerService::Micros;
    // Takes one whole line, without its line end.
    using LineSink = std::function<void(const std::string& line)>;
    // The whole state as the dump's JSON.
    using StateJson = std::function<std::string()>;

    static constexpr Micros kLongestSpan = 1'000'000;
    static constexpr Micros kCheckEvery = 1'000'000;
    // The last line of a recording whose clock has reached the runner's limit, a thousand days:
    // the recording stops there, playable to that instant, and writes nothing more.
    static constexpr const char* kStoppedAtTheLimit =
        "# The recording stops here: its clock has reached a thousand days, the longest the "
        "runner plays.";

    // Writes the header and `seed N`.
    ScriptRecorder(std::uint64_t seed, LineSink sink, StateJson state);

    // A command about to reach the rules. Before CLOSE, the final state (see finish).
    void applied(const Command& command);

    // The state as it is now: a `dump` line, then the JSON as a comment, so the runner's dump
    // of the recording can be checked against it. Written once; a CLOSE after it follows it.
    void finish();
    bool finished() const { return finished_; }
    // Whether the clock has reached its limit, which ends the recording (kStoppedAtTheLimit).
    bool stopped() const { return stopped_; }

private:
    void write(const Command& command);
    // The span not yet written, if any.
    void catchUp();
    // A `check` of the state as the lines written so far leave it.
    void check();

    LineSink sink_;
    StateJson state_;
    Micros span_ = 0;
    // The clock as written so far, which stays within the runner's limit, and where the last
    // check stood.
    Micros clock_ = 0;
    Micros checked_ = 0;
    bool finished_ = false;
    bool stopped_ = false;
};

} // namespace zeltor::script
