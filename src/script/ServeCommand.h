#pragma once

#include "platform/TimerService.h"
#include "script/Command.h"

namespace zeltor::script {

// The command that takes the game's clock to `at` as a real clock's drive serves it: an
// `advance`, or a `stall` when some event would then come a full period or more after it was
// due (TimerService::lateAt), so that a recording plays the serve back the same way. The clock
// never goes back: an instant it has passed moves it by nothing.
Command serveCommand(const TimerService& timers, TimerService::Micros at);

} // namespace zeltor::script
