#include "web/WebSession.h"

#include "platform/Overloaded.h"
#include "script/StateDump.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace zeltor::web {

using script::Command;

namespace {

bool isClick(const Command& command, void (ZeltorForm::*handler)()) {
    const auto* click = std::get_if<script::PlainEvent>(&command);
    return click && click->handler == handler;
}

} // namespace

WebSession::WebSession(std::uint64_t seed) : game_(RandomSource(seed)) {
    recorder_.emplace(seed, [this](const std::string& line) {
        recording_ += line;
        recording_ += '\n';
    });
}

WebSession::WebSession(script::Recording recording)
    : game_(RandomSource(recording.seed)), replay_(std::move(recording)) {}

void WebSession::event(const Command& command, Micros now) {
    if (unloaded()) return;
    if (replay_) {
        // The recording steers; only CLOSE still ends the run.
        if (isClick(command, &ZeltorForm::cmdClose_Click)) run(command);
        return;
    }
    serve(now);
    note(command);
    run(command);
}

void WebSession::ring(Micros now) {
    if (unloaded()) return;
    if (replay_) return play(now);
    // A little late, the clock is taken to stand at the planned instant, so every event due by
    // then keeps its own due instant; a full tick late is a stall, served at the real now.
    const bool onTime = planned_ && now - *planned_ < TimerService::kShortestPeriod;
    serve(onTime ? *planned_ : now);
    if (recorder_) recorder_->clockReached(game_.timers.now());
}

std::optional<WebSession::Micros> WebSession::wakeTime() {
    planned_.reset();
    if (unloaded()) return std::nullopt;
    if (!replay_) return planned_ = game_.timers.nextWake();
    if (replayFinished()) return std::nullopt;
    // The next moment anything shows: the service's next event within the current span, or
    // the span's end, or the next key, click or stall.
    Micros wake = played_;
    if (const auto* span = std::get_if<script::Advance>(&replay_->events[next_])) {
        wake = played_ + span->micros;
        if (const auto due = game_.timers.nextDue()) wake = std::min(wake, *due);
    } else if (const auto* stall = std::get_if<script::Stall>(&replay_->events[next_])) {
        wake = played_ + stall->micros;
    }
    return wake;
}

std::string WebSession::stateJson() const {
    return script::dumpState(game_.form, game_.timers, game_.random);
}

void WebSession::endRecording(Micros now) {
    if (recordingEnded()) return;
    if (!unloaded()) serve(now);
    recorder_->finalState(game_.timers.now(), stateJson());
}

void WebSession::serve(Micros at) {
    const Micros from = game_.timers.now();
    const std::uint64_t lateBefore = game_.timers.lateRaised();
    game_.timers.serveDue(at);
    if (recorder_ && !recorder_->finished() && game_.timers.lateRaised() != lateBefore)
        recorder_->stalled(from, game_.timers.now());
}

void WebSession::note(const Command& command) {
    // A recording that has ended, downloaded, takes nothing more.
    if (recordingEnded()) return;
    const Micros at = game_.timers.now();
    std::visit(Overloaded{
                   [&](const script::KeyEvent& key) {
                       if (key.handler == &ZeltorForm::Form_KeyDown)
                           recorder_->keyDown(at, key.code);
                       else
                           recorder_->keyUp(at, key.code);
                   },
                   [&](const script::PlainEvent& click) {
                       if (click.handler == &ZeltorForm::cmdClose_Click) {
                           recorder_->finalState(at, stateJson());
                           recorder_->clickClose(at);
                       } else {
                           recorder_->clickStart(at);
                       }
                   },
                   [](const auto&) {},
               },
               command);
}

void WebSession::run(const Command& command) {
    std::visit(Overloaded{
                   [this](const script::KeyEvent& key) { (game_.form.*key.handler)(key.code, 0); },
                   [this](const script::PlainEvent& click) { (game_.form.*click.handler)(); },
                   // The page sends nothing else.
                   [](const auto&) {},
               },
               command);
}

void WebSession::play(Micros now) {
    while (!replayFinished() && !unloaded() && playNext(now)) {
    }
}

bool WebSession::playNext(Micros now) {
    return std::visit(Overloaded{
                          [&](const script::Advance& span) {
                              const Micros end = played_ + span.micros;
                              game_.timers.advanceTo(std::min(now, end));
                              if (now < end) return false;
                              played_ = end;
                              return ++next_, true;
                          },
                          [&](const script::Stall& stall) {
                              const Micros end = played_ + stall.micros;
                              if (now < end) return false;
                              game_.timers.serveDue(end);
                              played_ = end;
                              return ++next_, true;
                          },
                          [&](const script::Dump&) {
                              dumps_.push_back(stateJson());
                              return ++next_, true;
                          },
                          [&](const auto& event) {
                              run(event);
                              return ++next_, true;
                          },
                      },
                      replay_->events[next_]);
}

} // namespace zeltor::web
