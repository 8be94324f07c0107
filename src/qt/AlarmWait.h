#pragma once

#include "platform/TimerService.h"

#include <QTimer>

namespace zeltor {

// Sets a single-shot alarm to ring `wait` microseconds from now, rounded up to whole
// milliseconds: an alarm that rang early would find nothing due and only ring again.
inline void startAlarm(QTimer& alarm, TimerService::Micros wait) {
    alarm.start(wait > 0 ? static_cast<int>((wait + 999) / 1000) : 0);
}

} // namespace zeltor
