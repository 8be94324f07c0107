#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"
#include "script/RecordingReader.h"

#include <functional>
#include <istream>
#include <optional>

namespace zeltor::script {

// A recording played at its recorded pace, on a replay clock that starts at 0 with the replay
// and that its owner reads from a real clock: each `advance` moves the game's clock on as the
// replay clock reaches the recording's, so the timers' events come when they came; a `stall`
// runs once its moment has come, as the late alarm did; keys and clicks run at their moments.
// The owner keeps the real clock and the alarm: the pace says what runs by an instant, and
// when anything shows next. It reads the recording a line at a time as it goes.
class ReplayPace {
public:
    using Micros = TimerService::Micros;
    // Runs one command on the game; false once the window has gone, which ends the replay.
    using Play = std::function<bool(const Command&)>;
    // Takes the state at a `dump` line.
    using Dump = std::function<void()>;
    // Whether the recording's next line can be read now. A recording still arriving (the page
    // reads a file a piece at a time) says no until the piece is there; the replay then waits
    // where it is, and wake() asks to be called again at once.
    using Readable = std::function<bool()>;

    // Reads the recording from where it stands to its first event. Throws a ScriptError as
    // RecordingReader does.
    explicit ReplayPace(std::istream& recording, Readable readable = {});

    std::uint64_t seed() const { return reader_.seed(); }

    // Runs every command whose moment has come by `now` on the replay clock; `timers` is the
    // service the commands move. Throws a ScriptError at a line that does not read (the
    // recording changed since it was checked).
    void playUntil(Micros now, const TimerService& timers, const Play& play, const Dump& dump);

    // The next moment anything shows on the replay clock: the service's next event within the
    // current span, or the span's end, or the next key, click or stall. Nothing once finished.
    std::optional<Micros> wake(const TimerService& timers) const;

    // Whether every command of the recording has run, or the window has gone.
    bool finished() const { return !next_ && !waiting_; }

private:
    // The next command read, or none but waiting_ when the next line is not there yet.
    bool readNext();

    RecordingReader reader_;
    Readable readable_;
    bool waiting_ = false;
    std::optional<Command> next_;
    // The replay clock as far as the recording's commands have run.
    Micros played_ = 0;
};

} // namespace zeltor::script
