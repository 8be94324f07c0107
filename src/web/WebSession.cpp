#include "web/WebSession.h"

#include "script/Apply.h"
#include "script/StateDump.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace zeltor::web {

using script::Command;

namespace {

std::uint64_t seedOf(const std::string& recording) {
    std::istringstream script(recording);
    return script::checkRecording(script);
}

} // namespace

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
    : game_(RandomSource(seedOf(recording))),
      replay_(std::make_unique<std::istringstream>(recording)) {
    reader_.emplace(*replay_);
    next_ = reader_->next();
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
    if (replay_) return playRecording(now);
    // A little late, the clock is taken to stand at the planned instant, so every event due by
    // then keeps its own due instant; a full tick late is a stall, served at the real now.
    const bool onTime = planned_ && now - *planned_ < TimerService::kShortestPeriod;
    serve(onTime ? *planned_ : now);
}

std::optional<WebSession::Micros> WebSession::wakeTime() {
    planned_.reset();
    if (unloaded()) return std::nullopt;
    if (!replay_) return planned_ = game_.timers.nextWake();
    if (!next_) return std::nullopt;
    // The next moment anything shows: the service's next event within the current span, or
    // the span's end, or the next key, click or stall.
    Micros wake = played_;
    if (const auto* span = std::get_if<script::Advance>(&*next_)) {
        wake = played_ + span->micros;
        if (const auto due = game_.timers.nextDue()) wake = std::min(wake, *due);
    } else if (const auto* stall = std::get_if<script::Stall>(&*next_)) {
        wake = played_ + stall->micros;
    }
    return wake;
}

std::string WebSession::stateJson() const {
    return script::dumpState(game_.form, game_.timers, game_.random);
}

void WebSession::endRecording(Micros now) {
    if (!recorder_ || recorder_->finished()) return;
    if (!unloaded()) serve(now);
    recorder_->finish();
}

void WebSession::play(const Command& command) {
    // A recording that has ended (downloaded) takes nothing more.
    if (recorder_ && !recorder_->finished()) recorder_->applied(command);
    script::apply(game_, command);
}

void WebSession::serve(Micros at) {
    // The clock never goes back: a serve at an instant it has passed moves it by nothing.
    const Micros step = std::max<Micros>(0, at - game_.timers.now());
    if (game_.timers.lateAt(at))
        play(script::Stall{step});
    else
        play(script::Advance{step});
}

void WebSession::playRecording(Micros now) {
    while (next_ && !unloaded() && playNext(now)) {
    }
}

bool WebSession::playNext(Micros now) {
    const Command& command = *next_;
    if (const auto* span = std::get_if<script::Advance>(&command)) {
        // Up to the real now within the span: the events due by then come now.
        const Micros end = played_ + span->micros;
        play(script::Advance{std::min(now, end) - game_.timers.now()});
        if (now < end) return false;
        played_ = end;
    } else if (const auto* stall = std::get_if<script::Stall>(&command)) {
        const Micros end = played_ + stall->micros;
        if (now < end) return false;
        play(command);
        played_ = end;
    } else if (std::holds_alternative<script::Dump>(command)) {
        dumps_.push_back(stateJson());
    } else {
        // Keys and clicks reach the rules as they are, at once.
        play(command);
    }
    next_ = reader_->next();
    return true;
}

} // namespace zeltor::web
