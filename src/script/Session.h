#pragma once

#include "game/Game.h"
#include "platform/RandomSource.h"
#include "platform/TimerService.h"
#include "script/Command.h"
#include "script/ReplayClock.h"
#include "script/ReplayPace.h"
#include "script/ScriptRecorder.h"

#include <cstdint>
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
// - A replay is watched as a viewer would: paused, stepped a tick at a time, played from a
//   quarter of its pace to sixteen times it, or sought to any instant. A seek back plays the
//   recording again from its seed, on the virtual clock, up to that instant; a seek forward
//   plays on to it. The rules see the recorded commands and nothing else whatever the viewer
//   does, so every way of watching reaches the same states at the same instants of the replay;
//   what was written to the recording sink or the dump sink is not written again.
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
    // from its seed. `dump` takes the state at each `dump` line. `length`, the recording's on
    // its clock, as checkedRecording gives it; without it, the recording is read through once
    // more for it. A recording still arriving (the page reads a large file a piece at a time)
    // gives `readable`, which says whether its next line is there: until it is, the replay waits
    // where it stands and nextWake() asks to ring again at once. A recording that cannot be read
    // again from its start (such a feed) is not sought back. Before the first command.
    void replay(std::unique_ptr<std::istream> recording, DumpSink dump, Micros now,
                std::optional<Micros> length = std::nullopt, ReplayPace::Readable readable = {});

    // A key or a click of the player at `now` (KeyDown, KeyUp or Click).
    void fromPlayer(const Command& command, Micros now);

    // The caller's alarm rang at `now`. In a replay, throws a ScriptError, with the runner's
    // line and message, at a line of the recording that no longer reads as it did when it was
    // checked: the replay then stops there, and only CLOSE still gets in.
    void ring(Micros now);

    // The viewer of a replay, while it is shown (replayShown), at the caller's `now`; each is
    // ignored at any other time, and each that plays the recording on throws as ring does at a
    // line that no longer reads. While paused nothing wakes.
    void pauseReplay(Micros now);
    void resumeReplay(Micros now);
    // Paused from `now`, the replay goes on by one tick: to the timers' next event, or to the
    // recording's next line when no timer runs, every command up to it played.
    void stepReplay(Micros now);
    // The replay's clock runs at 2^speed times the caller's, from ReplayClock::kSlowest to
    // kFastest (a quarter to sixteen times); a speed beyond them is taken as the nearest.
    void setReplaySpeed(int speed, Micros now);
    // The replay shows the instant `replayed` of its clock (within 0 and its length) at `now`,
    // paused or not as it was. A seek back from the end shows the replay again.
    void seekReplay(Micros replayed, Micros now);

    // Whether the viewer may act: from replay() until the player's first command after the
    // end, unless the recording stopped at a line that no longer reads or the window went.
    bool replayShown() const {
        return (pace_ == Pace::Replay || pace_ == Pace::Ended) && !unloaded();
    }
    bool replayPaused() const { return clock_.paused(); }
    int replaySpeed() const { return clock_.speed(); }
    // The instant of the replay's clock shown at `now`, and the recording's whole length, the
    // sum of its advance and stall lines.
    Micros replayReached(Micros now) const;
    Micros replayLength() const { return replayLength_; }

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

    const Game& game() const { return *game_; }
    // For tests and measurements that set the game up as a script's `set` would.
    Game& game() { return *game_; }
    const frmZeltor& form() const { return game_->form; }
    const TimerService& timers() const { return game_->timers; }
    bool unloaded() const { return game_->form.unloaded(); }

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
    // How far a replay has gone: the commands other than `advance` played, then the game's
    // clock. A replay played again after a seek back passes the same places in the same order.
    struct Place {
        std::uint64_t commands = 0;
        Micros clock = 0;
        auto operator<=>(const Place&) const = default;
    };
    // Plays the recording up to `replayed` on its clock; a ScriptError stops the replay.
    void playReplayUntil(Micros replayed);
    // One of the recording's commands: written and dumped only beyond the furthest place a
    // replay reached before it was played again from its start.
    bool playRecorded(const Command& command);
    void dumpRecorded();
    // The game afresh from the seed, and the recording from its first line.
    void restartReplay();
    // After the recording's last line: the window is the player's, and stands still until
    // the player's first command, at `now`, from which the game's clock goes on.
    void endReplay();
    void goLive(Micros now);

    // Made afresh, in the same place, when a replay is played again from its start: the new
    // game replaces the old one transparently, so the references to the game, its form and its
    // timers that the front ends hold go on naming the game shown.
    std::optional<Game> game_;
    std::uint64_t seed_ = 0;
    std::unique_ptr<ScriptRecorder> recorder_;
    Pace pace_ = Pace::Live;
    bool replayFinished_ = false;
    // The caller's instant at which the game's clock read 0, as far as live serving goes.
    Micros liveOrigin_ = 0;
    // The instant the caller's alarm was last set for, live.
    std::optional<Micros> planned_;

    std::unique_ptr<std::istream> recording_;
    std::istream::pos_type recordingStart_;
    std::optional<ReplayPace> replayPace_;
    ReplayPace::Readable readable_;
    DumpSink dump_;
    // The one mapping between the caller's clock and the replay's.
    ReplayClock clock_;
    Micros replayLength_ = 0;
    Place place_;
    // The furthest place reached before the last seek back: nothing up to it is written again.
    Place written_{0, -1};
};

} // namespace zeltor::script
