#pragma once

#include "platform/TimerService.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

namespace zeltor {

// Drives the timer service from a monotonic clock that starts at 0 when the drive is made.
// One single-shot alarm waits for the service's next wake instant, the next tick of its
// fastest timer, and serves every event due by then: the other timers ride on that tick, so the
// program wakes at most once per tick, and not at all while every timer is off or idle. The
// alarm rings a little late (it is set in whole milliseconds, and the machine wakes when it
// can); the service raises each event at its logical time, so that lateness does not add up.
// When the alarm rings a full tick late (the machine stalled) each late timer fires once.
class TimerDrive : public QObject {
    Q_OBJECT

public:
    explicit TimerDrive(TimerService& service, QObject* parent = nullptr);

    // Sets the alarm for the service's next wake instant, or turns it off when no timer is
    // enabled and awake. The drive does so itself after the timers' events; its owner calls it
    // after every other event, since a handler may start, stop or re-time any timer.
    void rearm();
    void stop();

    // Moves the service's clock to the real now, raising the events due by then. To be called
    // before any other event (a key, a click, unloading) reaches the rules, so that its writes
    // count from the moment it happened and not from the last alarm. The caller then runs its
    // event and rearms, as after an alarm.
    void catchUp();

    // The drive's clock: microseconds since the drive was made.
    TimerService::Micros elapsed() const;

    // Milliseconds until the alarm rings, -1 while it is off.
    int remainingMs() const { return alarm_.remainingTime(); }

signals:
    // The due events have run, and the alarm is set for the next.
    void served();
    // ...and some of them a full period or more late, so that the serve from the clock's
    // reading `from` to `to` was no serve on time (emitted before served(), and by catchUp).
    void servedLate(TimerService::Micros from, TimerService::Micros to);

private:
    // Serves the service with its clock at `at`, `onTime` when the drive woke by its alarm or
    // before it (idle timers then keep their rhythm); servedLate if that was no serve on time.
    void serve(TimerService::Micros at, bool onTime);
    void ring();

    TimerService& service_;
    QElapsedTimer clock_;
    QTimer alarm_;
    // The instant the alarm is set for.
    std::optional<TimerService::Micros> planned_;
};

} // namespace zeltor
