#pragma once

#include "engine/Simulation.h"

#include <string>

namespace zeltor::sim {

// The whole state as one line of JSON: the clock, the draws served, every form variable, the
// sprites, the "GAME OVER" label, the three text boxes and the four timers, in that order.
std::string dumpState(const Simulation& simulation);

} // namespace zeltor::sim
