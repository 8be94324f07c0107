/*
 * Passes commands to the shared apply and dumps to dumpState, both working on the one game_.
 */
#include "script/Simulation.h"

#include "script/Apply.h"
#include "script/StateDump.h"

namespace zeltor::script {

void Simulation::run(const Command& command) {
    script::apply(game_, command);
}

std::string Simulation::dump() const {
    return dumpState(game_.form, game_.timers, game_.random);
}

} // namespace zeltor::script
