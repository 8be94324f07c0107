/*
 * Turns clock readings into script commands: ringInstant picks the instant to serve, and
 * serveCommand measures the step to it.
 */
#include "script/ServeCommand.h"

#include <algorithm>

namespace zeltor::script {

Command serveCommand(const TimerService& timers, TimerService::Micros at) {
    const TimerService::Micros step = std::max<TimerService::Micros>(0, at - timers.now());
    if (timers.lateAt(at)) return Stall{step};
    return Advance{step};
}

TimerService::Micros ringInstant(std::optional<TimerService::Micros> planned,
                                 TimerService::Micros rang) {
    // An early ring gives a negative difference, so it too is served at the planned instant.
    const bool onTime = planned && rang - *planned < TimerService::kShortestPeriod;
    return onTime ? *planned : rang;
}

} // namespace zeltor::script
