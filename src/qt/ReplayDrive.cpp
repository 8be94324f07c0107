/*
 * Alternates between playing and waiting: play() has the pace run what is due by the clock, then
 * sets the single-shot alarm for the pace's next moment, and the timeout calls play() again.
 */
#include "qt/ReplayDrive.h"

#include "qt/AlarmWait.h"
#include "script/ScriptError.h"

#include <utility>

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
    clock_.start();
    play();
}

void ReplayDrive::stop() {
    alarm_.stop();
    stopped_ = true;
}

void ReplayDrive::play() {
    if (stopped_) return;
    try {
        // Built inside the try, so that a ScriptError thrown during construction is reported
        // through failed() too.
        if (!pace_) pace_.emplace(*file_);
        pace_->playUntil(clock_.nsecsElapsed() / 1000, timers_, play_, dump_);
    } catch (const script::ScriptError& error) {
        // Stopped before the signal, so that a directly connected slot already sees finished()
        // true.
        stop();
        emit failed(error.line(), QString::fromStdString(error.message()));
        return;
    }
    // Closed meanwhile (CLOSE in the recording, or the window's frame): nothing more to wait for.
    if (stopped_) return;
    // The clock is read again because playing took time.
    if (const auto wake = pace_->wake(timers_))
        startAlarm(alarm_, *wake - clock_.nsecsElapsed() / 1000);
}

} // namespace zeltor
