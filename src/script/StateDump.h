#pragma once

#include "game/frmZeltor.h"
#include "platform/RandomSource.h"
#include "platform/TimerService.h"

#include <string>

namespace zeltor::script {

// The whole state as one line of JSON: the clock in milliseconds, the draws served, every form
// variable, the sprites, the "GAME OVER" label, the three text boxes and the four timers, in
// that order. The scenario runner's dump and the window's own record of its state alike.
std::string dumpState(const frmZeltor& form, const TimerService& timers,
                      const RandomSource& random);

} // namespace zeltor::script
