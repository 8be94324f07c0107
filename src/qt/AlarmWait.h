#pragma once

#include "platform/TimerService.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace zeltor {

// Sets a single-shot alarm to ring `wait` microseconds from now, rounded up to whole
// milliseconds: an alarm that rang early would find nothing due and only ring again. A wait
// longer than a QTimer holds (24 days) rings at that longest, and finds nothing due yet.
inline void startAlarm(QTimer& alarm, TimerService::Micros wait) {
    constexpr TimerService::Micros kPerMs = TimerService::kMicrosPerMs;
    constexpr TimerService::Micros kLongestMs = std::numeric_limits<int>::max();
    const TimerService::Micros ms = wait > 0 ? wait / kPerMs + (wait % kPerMs != 0) : 0;
    alarm.start(static_cast<int>(std::min(ms, kLongestMs)));
}

} // namespace zeltor
