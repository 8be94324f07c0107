#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"

#include <optional>

namespace zeltor::script {

// The command that takes the game's clock to `at` as a real clock's drive serves it: an
// `advance`, or a `stall` when some event would then come a full period or more after it was
// due (TimerService::lateAt), so that a recording plays the serve back the same way. The clock
// never goes back: an instant it has passed moves it by nothing.
Command serveCommand(const TimerService& timers, TimerService::Micros at);

// The instant to serve when an alarm set for `planned` rang at `rang`. A little late, the
// clock is taken to stand at the planned instant, so every event due by then is less than a
// period late and keeps its own due instant; a full tick late (the machine stalled, or a
// browser throttled a background tab) it is the real instant, which serves as a stall.
TimerService::Micros ringInstant(std::optional<TimerService::Micros> planned,
                                 TimerService::Micros rang);

} // namespace zeltor::script
