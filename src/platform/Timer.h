#pragma once

#include "platform/TimerService.h"

#include <cstdint>
#include <functional>

namespace zeltor {

// A timer control: raises its Timer event every Interval milliseconds while Enabled. Both
// properties read and write like the other controls' properties (`tmrMoveEnemy.Interval = 20`)
// and go through the timer service, which keeps the countdown.
class Timer {
    // A property of the timer whose value the service keeps.
    template <typename T, T (TimerService::*Get)(TimerService::Id) const,
              void (TimerService::*Set)(TimerService::Id, T)>
    class Property {
    public:
        Property(const Property&) = delete;
        operator T() const { return (timer_.service_.*Get)(timer_.id_); }
        Property& operator=(T value) {
            (timer_.service_.*Set)(timer_.id_, value);
            return *this;
        }
        Property& operator=(const Property& other) { return *this = static_cast<T>(other); }

    private:
        friend class Timer;
        explicit Property(Timer& timer) : timer_(timer) {}
        Timer& timer_;
    };

public:
    Timer(TimerService& service, std::uint16_t intervalMs, bool enabled,
          std::function<void()> onTimer)
        : service_(service), id_(service.add(intervalMs, enabled, std::move(onTimer))) {}
    ~Timer() { service_.remove(id_); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Its events could change nothing until wake() (see TimerService::idle): it keeps its
    // rhythm, but raises nothing and wakes no one meanwhile.
    void idleUntilWoken() { service_.idle(id_); }
    void wake() { service_.wake(id_); }

    TimerService::Id id() const { return id_; }
    TimerService::Raised raised() const { return service_.raised(id_); }

private:
    TimerService& service_;
    TimerService::Id id_;

public:
    Property<bool, &TimerService::enabled, &TimerService::setEnabled> Enabled{*this};
    Property<std::uint16_t, &TimerService::interval, &TimerService::setInterval> Interval{*this};
};

} // namespace zeltor
