#include "qt/TimerDrive.h"

#include "qt/AlarmWait.h"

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
    startAlarm(alarm_, *planned_ - elapsed());
}

void TimerDrive::stop() {
    alarm_.stop();
}

void TimerDrive::serve(TimerService::Micros at) {
    serve_(at);
}

void TimerDrive::catchUp() {
    serve(elapsed());
}

void TimerDrive::ring() {
    // A little late, the clock is taken to stand at the planned instant, so every event due by
    // then is less than a period late and keeps its own due instant; a full tick late is a
    // stall, served at the real now.
    const TimerService::Micros now = elapsed();
    const bool onTime = planned_ && now - *planned_ < TimerService::kShortestPeriod;
    serve(onTime ? *planned_ : now);
    rearm();
}

} // namespace zeltor
