#pragma once

#include "game/Game.h"
#include "platform/RandomSource.h"
#include "platform/TimerService.h"
#include "script/Command.h"
#include "script/ReplayPace.h"
#include "script/ScriptRecorder.h"

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace zeltor::script {

// One run of Zeltor from Load to the window's end, below every front end: the desktop window,
// the page and the recording fuzzer each hand it their events and their clock's reading, set
// one alarm for nextWake() and show what the control model holds after each call. It owns the
// game, the recorder and the replay's pace, and keeps the rules around the rules:
//
// - Every command takes one way in: written into the recording, if any, then applied.
// - Live, the timers catch up with the clock before a key or a click, so that its writes count
//   from its moment; an alarm that rings less than a tick late is served at its planned
//   instant, one a full tick late (the machine stalled, a browser throttled a background tab)
//   at the real instant, as a stall (ringInstant, serveCommand).
// - In a replay the recording steers at its recorded pace: of the player's commands only CLOSE
//   gets through. Once the recording's last line has run and the window is still open, its last
//   frame stands still (nothing wakes) until the player's first key or click, which turns the
//   run live: that command and the ones after it reach the rules and the timers are served on
//   the caller's clock from that instant on, the game's clock going on from where the
//   recording left it.
//
// The clock is the caller's, in microseconds, never going back; the game's timer clock reads 0
// when the caller's does, except after a replay (see above). Nothing here sleeps or reads a
// clock of its own, so a test drives it on a virtual one.
class Session {
public:
    using Micros = TimerService::Micros;
    // Takes one line of the recording, without its line end.
    using LineSink = ScriptRecorder::LineSink;
    // Takes the whole state, as the runner's dump prints it, at a replayed `dump` line.
    using DumpSink = std::function<void(const std::string& state)>;

    // A game for the player, loaded, its random source as given.
    explicit Session(RandomSource random);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // From now on writes every command that reaches the rules to `sink`, as a script of the
    // scenario runner that starts with the random source's seed; the final state at CLOSE, at
    // the window's end or at endRecording. Before the first command. A replay records nothing
    // unless this is called too: then the recording's commands and, after its end, the
    // player's are written.
    void record(LineSink sink);

    // Shows `recording` in place of the player, its replay clock starting at `now`: the
    // recording has been checked (checkRecording) and is read a line at a time from where it
    // stands as the replay goes, from the first ring on; the random source given must start
    // from its seed. `dump` takes the state at each `dump` line. Before the first command.
    // A recording still arriving (the page reads a file a piece at a time) gives `readable`,
    // which says whether its next line is there: until it is, the replay waits where it stands
    // and nextWake() asks to ring again at once.
    void replay(std::unique_ptr<std::istream> recording, DumpSink dump, Micros now,
                ReplayPace::Readable readable = {});

    // A key or a click of the player at `now` (KeyDown, KeyUp or Click).
    void fromPlayer(const Command& command, Micros now);

    // The caller's alarm rang at `now`. In a replay, throws a ScriptError, with the runner's
    // line and message, at a line of the recording that no longer reads as it did when it was
    // checked: the replay then stops there, and only CLOSE still gets in.
    void ring(Micros now);

    // When the caller's alarm is next to ring, if ever: never while nothing can change. An
    // instant the clock has passed already means at once. The caller asks after every call
    // above, since a handler may start, stop or re-time any timer.
    std::optional<Micros> nextWake();

    // Ends the recording with the final state, as the window's end does, the timers first
    // served up to `now` in a live game. Nothing more is written after it but the window's end.
    void endRecording(Micros now);

    // The window closed at `now` from outside the rules (its frame, a signal, another
    // program): the timers catch up, the recording ends with the final state, then the window
    // unloads, recorded as `unload`, so that a replay of it ends there too. No rule runs.
    void close(Micros now);

    const Game& game() const { return game_; }
    // For tests and measurements that set the game up as a script's `set` would.
    Game& game() { return game_; }
    const frmZeltor& form() const { return game_.form; }
    const TimerService& timers() const { return game_.timers; }
    bool unloaded() const { return game_.form.unloaded(); }

    // Whether a recording steers the game now: from replay() until its last line has run (or
    // until it stopped at a line that no longer reads).
    bool replaying() const { return pace_ == Pace::Replay || pace_ == Pace::Stopped; }
    // Whether a replay has run to its end. Its last frame then stands still, nothing waking,
    // until the player's first key or click, from which the run is live.
    bool replayFinished() const { return replayFinished_; }

    // The whole state as one line of JSON, as the scenario runner's dump prints it.
    std::string stateJson() const;

private:
    // Ended: the replay has run to its end, and the game waits for the player.
    enum class Pace { Live, Replay, Ended, Stopped };

    // The one way in for every command: to the recording, if any, then to the rules.
    void play(const Command& command);
    // Live: the game's clock to the caller's `at`, as an advance, or as a stall when some
    // event would come a full period or more late.
    void serve(Micros at);
    // The replay's clock at the caller's `now`: the one place where the caller's clock becomes
    // the recording's, so that pausing, stepping, another speed or a seek change this mapping
    // (and its inverse) and nothing else.
    Micros replayClock(Micros now) const { return now - replayOrigin_; }
    Micros callerClock(Micros replayed) const { return replayed + replayOrigin_; }
    // After the recording's last line: the window is the player's, and stands still until
    // the player's first command, at `now`, from which the game's clock goes on.
    void endReplay();
    void goLive(Micros now);

    Game game_;
    std::unique_ptr<ScriptRecorder> recorder_;
    Pace pace_ = Pace::Live;
    bool replayFinished_ = false;
    // The caller's instant at which the game's clock read 0, as far as live serving goes.
    Micros liveOrigin_ = 0;
    // The instant the caller's alarm was last set for, live.
    std::optional<Micros> planned_;

    std::unique_ptr<std::istream> recording_;
    std::optional<ReplayPace> replayPace_;
    ReplayPace::Readable readable_;
    DumpSink dump_;
    // The caller's instant at which the replay's clock read 0.
    Micros replayOrigin_ = 0;
};

} // namespace zeltor::script
