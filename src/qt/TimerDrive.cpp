#include "qt/TimerDrive.h"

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
    const auto due = service_.nextDue();
    if (!due) {
        alarm_.stop();
        return;
    }
    // Rounded up: an alarm that rings early would find nothing due and only ring again.
    const TimerService::Micros wait = *due - elapsed();
    alarm_.start(wait > 0 ? static_cast<int>((wait + 999) / 1000) : 0);
}

void TimerDrive::stop() {
    alarm_.stop();
}

void TimerDrive::serve() {
    const TimerService::Micros from = service_.now();
    const std::uint64_t lateBefore = service_.lateRaised();
    service_.serveDue(elapsed());
    if (service_.lateRaised() != lateBefore) emit servedLate(from, service_.now());
}

void TimerDrive::catchUp() {
    serve();
}

void TimerDrive::ring() {
    serve();
    rearm();
    emit served();
}

} // namespace zeltor
