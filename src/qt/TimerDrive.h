#pragma once

#include "platform/TimerService.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace zeltor {

// Drives the timer service from a monotonic clock that starts at 0 when the drive is made.
// One single-shot alarm waits for the next due moment and no longer, so a quiet window wakes
// for nothing. When the alarm rings late (the machine stalled) each late timer fires once.
class TimerDrive : public QObject {
    Q_OBJECT

public:
    explicit TimerDrive(TimerService& service, QObject* parent = nullptr);

    // Sets the alarm for the service's next due moment, or turns it off when no timer is
    // enabled. The drive does so itself after the timers' events; its owner calls it after
    // every other event, since a handler may start, stop or re-time any timer.
    void rearm();
    void stop();

    // Milliseconds until the alarm rings, -1 while it is off.
    int remainingMs() const { return alarm_.remainingTime(); }

signals:
    // The due events have run, and the alarm is set for the next.
    void served();
    // ...and some of them a full period or more late, so that the serve from the clock's
    // reading `from` to `to` was no serve on time (emitted before served()).
    void servedLate(TimerService::Micros from, TimerService::Micros to);

private:
    void ring();
    TimerService::Micros elapsed() const;

    TimerService& service_;
    QElapsedTimer clock_;
    QTimer alarm_;
};

} // namespace zeltor
