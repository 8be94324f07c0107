#pragma once

#include "game/Game.h"
#include "script/Command.h"
#include "script/ReplayPace.h"
#include "script/ScriptRecorder.h"
#include "web/RecordingFeed.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zeltor::web {

// One run of Zeltor in the page, from Load to unloading, on the page's clock: microseconds since
// the run began, read by the page from the browser's monotonic clock. The page hands each key
// and click of the player here as a command, and each ring of its one alarm; every command, the
// clock's advances and stalls among them, takes one way in (play): written into the recording,
// then applied to the game, as in the desktop window. The page paints the control model after.
//
// The timers keep the desktop's rhythm: the page sets its alarm for wakeTime(), and an alarm
// that rings less than a tick late is served at its planned instant, one a full tick late (the
// browser throttled a tab in the background) as a stall at the real instant, once.
//
// A run plays either for the player, recording from its start in the desktop's format, or a
// recording at its recorded pace, in place of the player.
class WebSession {
public:
    using Micros = TimerService::Micros;

    // A game for the player, its random source started from `seed`.
    explicit WebSession(std::uint64_t seed);
    // A recording shown again: the player's keys and START no longer reach the rules; CLOSE
    // still does. Each `dump` line takes the state into dumps(). A recording that does not read
    // throws a ScriptError with the runner's "line N: ..." before anything runs.
    explicit WebSession(const std::string& recording);
    // The same for a recording read a piece at a time into `feed`, already checked through (by
    // RecordingReader, which gave its `seed`) and now fed again from its start. The replay waits
    // where it is whenever the next piece has not come yet.
    WebSession(std::unique_ptr<RecordingFeed> feed, std::uint64_t seed);

    // A key or a click of the player at `now` (KeyDown, KeyUp or Click). The timers first
    // catch up with `now`, so that the command's writes count from the moment it came.
    void fromPlayer(const script::Command& command, Micros now);
    // The page's alarm rang at `now`.
    void ring(Micros now);
    // When the page is next to ring, if ever: never while nothing can change.
    std::optional<Micros> wakeTime();

    const frmZeltor& form() const { return game_.form; }
    bool unloaded() const { return game_.form.unloaded(); }
    bool replaying() const { return replay_ != nullptr; }
    bool replayFinished() const { return pace_ && pace_->finished(); }
    // Where a replay's pieces go; none for a game of the player's.
    RecordingFeed* feed() { return feed_.get(); }

    // The whole state as one line of JSON, as the scenario runner's dump prints it.
    std::string stateJson() const;

    // The recording so far, each line ending in a line end. endRecording serves the timers up
    // to `now` and ends it with the final state, as closing the window does; CLOSE ends it too.
    const std::string& recording() const { return recording_; }
    void endRecording(Micros now);

    // The states taken at a replayed recording's `dump` lines.
    const std::vector<std::string>& dumps() const { return dumps_; }

private:
    // The one way in for every command: to the recording, if any, then to the rules.
    void play(const script::Command& command);
    // The clock to `at`, as an advance, or as a stall when some event would come a full period
    // or more late.
    void serve(Micros at);

    Game game_;
    std::unique_ptr<script::ScriptRecorder> recorder_;
    std::string recording_;
    // The instant the page's alarm was last set for.
    std::optional<Micros> planned_;

    std::unique_ptr<RecordingFeed> feed_;
    std::unique_ptr<std::istream> replay_;
    std::optional<script::ReplayPace> pace_;
    std::vector<std::string> dumps_;
};

} // namespace zeltor::web
