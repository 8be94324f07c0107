/*
 * Runs one game either for the player, with a recorder_, or from a recording, with replay_ and
 * pace_; which of these is set decides the path in each method. In a player's run wakeTime stores
 * the planned instant, ring serves it, and serve turns it into a clock command for play.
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

// Runs while game_ is being initialized, so a bad recording throws before a game exists. It reads
// a stream of its own, leaving replay_ at the start.
std::uint64_t seedOf(const std::string& recording) {
    std::istringstream script(recording);
    return script::checkRecording(script);
}

} // namespace

WebSession::WebSession(std::uint64_t seed) : game_(RandomSource(seed)) {
    // The callbacks capture this, so the session must stay at one address.
    recorder_ = std::make_unique<script::ScriptRecorder>(
        seed,
        [this](const std::string& line) {
            recording_ += line;
            recording_ += '\n';
        },
        [this] { return stateJson(); });
}

WebSession::WebSession(const std::string& recording)
    : game_(RandomSource(seedOf(recording))),
      replay_(std::make_unique<std::istringstream>(recording)) {
    pace_.emplace(*replay_);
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
                return !unloaded();
            },
            [this] { dumps_.push_back(stateJson()); });
    serve(script::ringInstant(planned_, now));
}

std::optional<WebSession::Micros> WebSession::wakeTime() {
    // Cleared first, so an unloaded or replayed run keeps no old plan.
    planned_.reset();
    if (unloaded()) return std::nullopt;
    if (!replay_) return planned_ = game_.timers.nextWake();
    return pace_->wake(game_.timers);
}

std::string WebSession::stateJson() const {
    return script::dumpState(game_.form, game_.timers, game_.random);
}

void WebSession::endRecording(Micros now) {
    // A replay has no recorder, and a second call does nothing.
    if (!recorder_ || recorder_->finished()) return;
    // Served before finishing, so that the final state includes the time up to now.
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
