/*
 * Cycles between ring(), which has the due events served, and rearm(), which sets the single-shot
 * alarm for the next wake instant.
 */
#include "qt/TimerDrive.h"

#include "qt/AlarmWait.h"
#include "script/ServeCommand.h"

#include <utility>

namespace zeltor {

TimerDrive::TimerDrive(const TimerService& service, Serve serve, QObject* parent)
    : QObject(parent), service_(service), serve_(std::move(serve)) {
    clock_.start();
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    connect(&alarm_, &QTimer::timeout, this, &TimerDrive::ring);
}

TimerService::Micros TimerDrive::elapsed() const {
    return clock_.nsecsElapsed() / 1000;
}

void TimerDrive::rearm() {
    planned_ = service_.nextWake();
    if (!planned_) {
        alarm_.stop();
        return;
    }
    // The alarm takes a wait, not an instant: planned for 50000 with the clock at 20000, it waits
    // 30000 microseconds.
    startAlarm(alarm_, *planned_ - elapsed());
}

void TimerDrive::stop() {
    alarm_.stop();
}

void TimerDrive::catchUp() {
    serve_(elapsed());
}

void TimerDrive::ring() {
    serve_(script::ringInstant(planned_, elapsed()));
    rearm();
}

} // namespace zeltor
