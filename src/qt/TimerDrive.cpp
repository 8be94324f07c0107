#include "qt/TimerDrive.h"

#include "qt/AlarmWait.h"

namespace zeltor {

TimerDrive::TimerDrive(TimerService& service, QObject* parent)
    : QObject(parent), service_(service) {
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
    startAlarm(alarm_, *planned_ - elapsed());
}

void TimerDrive::stop() {
    alarm_.stop();
}

void TimerDrive::serve(TimerService::Micros at, bool onTime) {
    const TimerService::Micros from = service_.now();
    const std::uint64_t lateBefore = service_.lateRaised();
    if (onTime)
        service_.serveOnTime(at);
    else
        service_.serveDue(at);
    if (service_.lateRaised() != lateBefore) emit servedLate(from, service_.now());
}

void TimerDrive::catchUp() {
    // Before the alarm's instant, or with no alarm at all (every timer off or idle), the drive
    // is on time however long it slept: it slept because nothing was due.
    const TimerService::Micros now = elapsed();
    serve(now, !planned_ || now < *planned_);
}

void TimerDrive::ring() {
    // A little late, the clock is taken to stand at the planned instant, so every event due by
    // then is less than a period late and keeps its own due instant; a full tick late is a
    // stall, served at the real now.
    const TimerService::Micros now = elapsed();
    const bool onTime = planned_ && now - *planned_ < TimerService::kShortestPeriod;
    serve(onTime ? *planned_ : now, onTime);
    rearm();
    emit served();
}

} // namespace zeltor
