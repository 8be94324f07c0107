#include "qt/ReplayDrive.h"

#include "platform/Overloaded.h"
#include "qt/AlarmWait.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace zeltor {

ReplayDrive::ReplayDrive(Game& game, script::Recording recording, std::function<void()> dump,
                         QObject* parent)
    : QObject(parent), game_(game), recording_(std::move(recording)), dump_(std::move(dump)) {
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, &ReplayDrive::play);
}

void ReplayDrive::start() {
    clock_.start();
    play();
}

void ReplayDrive::stop() {
    alarm_.stop();
    next_ = recording_.events.size();
}

void ReplayDrive::play() {
    const TimerService::Micros now = clock_.nsecsElapsed() / 1000;
    while (!finished() && !game_.form.unloaded() && playNext(now)) {
    }
    emit played();
    if (finished() || game_.form.unloaded()) return;

    // The next moment anything shows: the service's next event within the current span, or
    // the span's end, or the next key, click or stall.
    TimerService::Micros wake = played_;
    if (const auto* span = std::get_if<script::Advance>(&recording_.events[next_])) {
        wake = played_ + span->micros;
        if (const auto due = game_.timers.nextDue()) wake = std::min(wake, *due);
    } else if (const auto* stall = std::get_if<script::Stall>(&recording_.events[next_])) {
        wake = played_ + stall->micros;
    }
    startAlarm(alarm_, wake - clock_.nsecsElapsed() / 1000);
}

bool ReplayDrive::playNext(TimerService::Micros now) {
    frmZeltor& form = game_.form;
    return std::visit(Overloaded{
                          [&](const script::Advance& span) {
                              const TimerService::Micros end = played_ + span.micros;
                              game_.timers.advanceTo(std::min(now, end));
                              if (now < end) return false;
                              played_ = end;
                              return ++next_, true;
                          },
                          [&](const script::Stall& stall) {
                              const TimerService::Micros end = played_ + stall.micros;
                              if (now < end) return false;
                              game_.timers.serveDue(end);
                              played_ = end;
                              return ++next_, true;
                          },
                          [&](const script::KeyEvent& key) {
                              (form.*key.handler)(key.code, 0);
                              return ++next_, true;
                          },
                          [&](const script::PlainEvent& click) {
                              (form.*click.handler)();
                              return ++next_, true;
                          },
                          [&](const script::Dump&) {
                              dump_();
                              return ++next_, true;
                          },
                          // A recording holds nothing else.
                          [&](const auto&) { return ++next_, true; },
                      },
                      recording_.events[next_]);
}

} // namespace zeltor
