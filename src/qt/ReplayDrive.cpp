#include "qt/ReplayDrive.h"

#include "qt/AlarmWait.h"
#include "script/ScriptError.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace zeltor {

ReplayDrive::ReplayDrive(const TimerService& timers, std::unique_ptr<std::istream> recording,
                         Play play, std::function<void()> dump, QObject* parent)
    : QObject(parent), timers_(timers), file_(std::move(recording)), play_(std::move(play)),
      dump_(std::move(dump)) {
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, &ReplayDrive::play);
}

void ReplayDrive::start() {
    if (stopped_) return;
    started_ = true;
    try {
        reader_.emplace(*file_);
    } catch (const script::ScriptError& error) {
        stop();
        emit failed(QString::fromStdString(error.what()));
        return;
    }
    if (!fetch()) return;
    clock_.start();
    play();
}

void ReplayDrive::stop() {
    alarm_.stop();
    next_.reset();
    stopped_ = true;
}

bool ReplayDrive::fetch() {
    try {
        next_ = reader_->next();
        return next_.has_value();
    } catch (const script::ScriptError& error) {
        stop();
        emit failed(QString::fromStdString(error.what()));
        return false;
    }
}

void ReplayDrive::play() {
    const TimerService::Micros now = clock_.nsecsElapsed() / 1000;
    while (next_ && playNext(now)) {
    }
    if (!next_) return;

    // The next moment anything shows: the service's next event within the current span, or
    // the span's end, or the next key, click or stall.
    TimerService::Micros wake = played_;
    if (const auto* span = std::get_if<script::Advance>(&*next_)) {
        wake = played_ + span->micros;
        if (const auto due = timers_.nextDue()) wake = std::min(wake, *due);
    } else if (const auto* stall = std::get_if<script::Stall>(&*next_)) {
        wake = played_ + stall->micros;
    }
    startAlarm(alarm_, wake - clock_.nsecsElapsed() / 1000);
}

bool ReplayDrive::playNext(TimerService::Micros now) {
    const script::Command& command = *next_;
    if (const auto* span = std::get_if<script::Advance>(&command)) {
        // Up to the real now within the span: the events due by then come now.
        const TimerService::Micros end = played_ + span->micros;
        const TimerService::Micros to = std::min(now, end);
        if (!play_(script::Advance{to - timers_.now()})) return false;
        if (now < end) return false;
        played_ = end;
    } else if (const auto* stall = std::get_if<script::Stall>(&command)) {
        const TimerService::Micros end = played_ + stall->micros;
        if (now < end) return false;
        if (!play_(command)) return false;
        played_ = end;
    } else if (std::holds_alternative<script::Dump>(command)) {
        dump_();
    } else if (!play_(command)) {
        // Every other command reaches the rules as it is, at once.
        return false;
    }
    return fetch();
}

} // namespace zeltor
