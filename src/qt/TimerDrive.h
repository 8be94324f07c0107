#pragma once

#include "platform/TimerService.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace zeltor {

// Drives the timer service from a monotonic clock that starts at 0 when the drive is made.
// One single-shot alarm waits for the service's next wake instant, the next tick of its
// fastest timer, and has every event due by then served: the other timers ride on that tick, so
// the program wakes at most once per tick, and not at all while every timer is off or idle. The
// alarm rings a little late (it is set in whole milliseconds, and the machine wakes when it
// can); the service raises each event at its logical time, so that lateness does not add up.
// When the alarm rings a full tick late (the machine stalled) each late timer fires once.
//
// The drive does not serve the service itself: it hands each serve to its owner, who turns it
// into a command (an advance, or a stall when late) and runs it, as every other event.
class TimerDrive : public QObject {
    Q_OBJECT

public:
    // The service's clock is to move on to `to` (script::serveCommand says how).
    using Serve = std::function<void(TimerService::Micros to)>;

    TimerDrive(const TimerService& service, Serve serve, QObject* parent = nullptr);

    // Sets the alarm for the service's next wake instant, or turns it off when no timer is
    // enabled and awake. The drive does so itself after the timers' events; its owner calls it
    // after every other event, since a handler may start, stop or re-time any timer.
    void rearm();
    void stop();

    // Has the service's clock moved to the real now, raising the events due by then. To be
    // called before any other event (a key, a click, unloading) reaches the rules, so that its
    // writes count from the moment it happened and not from the last alarm. The caller then
    // runs its event and rearms, as after an alarm.
    void catchUp();

    // The drive's clock: microseconds since the drive was made.
    TimerService::Micros elapsed() const;

    // Milliseconds until the alarm rings, -1 while it is off.
    int remainingMs() const { return alarm_.remainingTime(); }

private:
    void ring();

    const TimerService& service_;
    Serve serve_;
    QElapsedTimer clock_;
    QTimer alarm_;
    // The instant the alarm is set for.
    std::optional<TimerService::Micros> planned_;
};

} // namespace zeltor
