#pragma once

#include "platform/TimerService.h"

#include <cstdint>
#include <functional>

namespace zeltor {

// A timer control: raises its Timer event every Interval milliseconds while Enabled. Both
// properties go through the timer service, which keeps the countdown.
class Timer {
public:
    Timer(TimerService& service, std::uint16_t intervalMs, bool enabled,
          std::function<void()> onTimer)
        : service_(service), id_(service.add(intervalMs, enabled, std::move(onTimer))) {}
    ~Timer() { service_.remove(id_); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return service_.enabled(id_); }
    void setEnabled(bool enabled) { service_.setEnabled(id_, enabled); }
    std::uint16_t Interval() const { return service_.interval(id_); }
    void setInterval(std::uint16_t intervalMs) { service_.setInterval(id_, intervalMs); }

    TimerService::Id id() const { return id_; }
    TimerService::Raised raised() const { return service_.raised(id_); }

private:
    TimerService& service_;
    TimerService::Id id_;
};

} // namespace zeltor
