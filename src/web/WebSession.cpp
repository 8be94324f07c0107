/*
 * Steers one game either from the page's events or from a recording. Player commands, alarm rings
 * and replayed lines all end in play(), which notes the command while a recording is open and then
 * applies it to the game. Whether replay_ is set picks the mode: without it recorder_ exists and
 * serve() moves the clock, with it pace_ does. wakeTime() leaves the planned instant that the next
 * ring() measures against.
 */
#include "web/WebSession.h"

#include "script/Apply.h"
#include "script/ServeCommand.h"
#include "script/StateDump.h"

#include <utility>
#include <variant>

namespace zeltor::web {

using script::Command;

namespace {

std::uint64_t seedOf(const std::string& recording) {
    std::istringstream script(recording);
    return script::checkRecording(script);
}

// Puts the text in the feed as one piece, so the replay never has to wait for more.
std::unique_ptr<RecordingFeed> whole(const std::string& recording) {
    auto feed = std::make_unique<RecordingFeed>();
    recording.copy(feed->room(recording.size()), recording.size());
    feed->added(recording.size(), true);
    return feed;
}

} // namespace

// Both callbacks hold this, so the session must stay at one address.
WebSession::WebSession(std::uint64_t seed) : game_(RandomSource(seed)) {
    recorder_ = std::make_unique<script::ScriptRecorder>(
        seed,
        [this](const std::string& line) {
            recording_ += line;
            recording_ += '\n';
        },
        [this] { return stateJson(); });
}

WebSession::WebSession(const std::string& recording)
    : WebSession(whole(recording), seedOf(recording)) {}

// feed_ is declared before replay_, so the stream gets a live buffer and is destroyed before it.
WebSession::WebSession(std::unique_ptr<RecordingFeed> feed, std::uint64_t seed)
    : game_(RandomSource(seed)), feed_(std::move(feed)),
      replay_(std::make_unique<std::istream>(feed_.get())) {
    pace_.emplace(*replay_, [this] { return feed_->readable(); });
}

void WebSession::fromPlayer(const Command& command, Micros now) {
    if (unloaded()) return;
    if (replay_) {
        // The recording steers; CLOSE alone still gets in.
        if (script::isClose(command)) play(command);
        return;
    }
    serve(now);
    play(command);
}

void WebSession::ring(Micros now) {
    if (unloaded()) return;
    if (replay_)
        return pace_->playUntil(
            now, game_.timers,
            [this](const Command& command) {
                play(command);
                // The command just played may have unloaded the form.
                return !unloaded();
            },
            [this] { dumps_.push_back(stateJson()); });
    serve(script::ringInstant(planned_, now));
}

std::optional<WebSession::Micros> WebSession::wakeTime() {
    // Cleared first, so that no earlier instant outlives an unloaded form.
    planned_.reset();
    if (unloaded()) return std::nullopt;
    if (!replay_) return planned_ = game_.timers.nextWake();
    return pace_->wake(game_.timers);
}

std::string WebSession::stateJson() const {
    return script::dumpState(game_.form, game_.timers, game_.random);
}

void WebSession::endRecording(Micros now) {
    if (!recorder_ || recorder_->finished()) return;
    // Goes through play(), so this last advance is recorded before finish() closes the recording.
    if (!unloaded()) serve(now);
    recorder_->finish();
}

void WebSession::play(const Command& command) {
    // A recording that has ended (downloaded) takes nothing more.
    if (recorder_ && !recorder_->finished()) recorder_->applied(command);
    script::apply(game_, command);
}

void WebSession::serve(Micros at) {
    play(script::serveCommand(game_.timers, at));
}

} // namespace zeltor::web
