#pragma once

#include "game/Game.h"
#include "script/Command.h"
#include "script/Recording.h"
#include "script/ScriptRecorder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeltor::web {

// One run of Zeltor in the page, from Load to unloading, on the page's clock: microseconds since
// the run began, read by the page from the browser's monotonic clock. The page turns each key,
// click and alarm into a command and hands it here; the session raises it on the game exactly
// as the desktop window does, and the page paints the control model afterwards.
//
// The timers keep the desktop's rhythm: the page sets one alarm for wakeTime(), and an alarm
// that rings less than a tick late is served at its planned instant, one a full tick late (the
// browser throttled a tab in the background) is a stall, served once at the real instant.
//
// A session plays either for the player, recording every event from its start in the desktop's
// recording format, or a recording, at its recorded pace, in place of the player.
class WebSession {
public:
    using Micros = TimerService::Micros;

    // A game for the player, its random source started from `seed`.
    explicit WebSession(std::uint64_t seed);
    // A recording shown again: the player's keys and START no longer reach the rules; CLOSE
    // still does. Each `dump` line takes the state into dumps().
    explicit WebSession(script::Recording recording);

    // A key or a click from the page at `now`, as a command of the script language: a KeyEvent
    // or a PlainEvent of START or CLOSE. The timers first catch up with `now`, so that the
    // event's writes count from the moment it came.
    void event(const script::Command& command, Micros now);
    // The page's alarm rang at `now`.
    void ring(Micros now);
    // When the page is next to wake the session, if ever: none while nothing can change.
    std::optional<Micros> wakeTime();

    const frmZeltor& form() const { return game_.form; }
    bool unloaded() const { return game_.form.unloaded(); }
    bool replaying() const { return replay_.has_value(); }
    bool replayFinished() const { return replay_ && next_ == replay_->events.size(); }

    // The whole state as one line of JSON, as the scenario runner's dump prints it.
    std::string stateJson() const;

    // The recording so far, one line after another, each ending in a line end. endRecording
    // serves the timers up to `now`, writes the final state and ends it; CLOSE does so itself.
    const std::string& recording() const { return recording_; }
    void endRecording(Micros now);
    bool recordingEnded() const { return !recorder_ || recorder_->finished(); }

    // The states taken at a replayed recording's `dump` lines.
    const std::vector<std::string>& dumps() const { return dumps_; }

private:
    // Moves the timers to `at` as the real clock's serve does; a serve that was late is a
    // stall in the recording.
    void serve(Micros at);
    // Writes the event into the recording, before it reaches the rules.
    void note(const script::Command& command);
    // The one place where a command reaches the game.
    void run(const script::Command& command);
    // A replay: every event whose moment has come by `now`.
    void play(Micros now);
    bool playNext(Micros now);

    Game game_;
    std::optional<script::ScriptRecorder> recorder_;
    std::string recording_;
    // The instant the page's alarm was last set for.
    std::optional<Micros> planned_;

    std::optional<script::Recording> replay_;
    std::size_t next_ = 0;
    Micros played_ = 0;
    std::vector<std::string> dumps_;
};

} // namespace zeltor::web
