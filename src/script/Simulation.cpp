#include "script/Simulation.h"

#include "platform/Overloaded.h"
#include "script/ScriptError.h"
#include "script/StateDump.h"
#include "script/ValueText.h"

#include <string>

namespace zeltor::script {

Simulation::Simulation(std::int64_t clockLimitMs) : clockLimitMs_(clockLimitMs) {}

void Simulation::run(const Command& command) {
    std::visit(Overloaded{
                   [this](const KeyEvent& key) { (game_.form.*key.handler)(key.code, 0); },
                   [this](const PlainEvent& event) { (game_.form.*event.handler)(); },
                   [this](const Advance& step) {
                       game_.timers.advanceTo(clockAfter(step.micros, "advance"));
                   },
                   [this](const Stall& stall) {
                       game_.timers.serveDue(clockAfter(stall.micros, "stall"));
                   },
                   [this](const QueueDraws& queue) {
                       for (const float draw : queue.draws)
                           game_.random.enqueue(draw);
                   },
                   [this](const SeedGenerator& seed) { game_.random.seed(seed.seed); },
                   // A write behind the rules' back may give any handler work again.
                   [this](const Assign& assign) {
                       assign.write(game_.form);
                       game_.timers.wakeAll();
                   },
                   [](const Dump&) {},
               },
               command);
}

std::string Simulation::dump() const {
    return dumpState(game_.form, game_.timers, game_.random);
}

TimerService::Micros Simulation::clockAfter(TimerService::Micros micros,
                                            std::string_view command) const {
    constexpr TimerService::Micros kMicrosPerMs = 1000;
    const TimerService::Micros limit = clockLimitMs_ * kMicrosPerMs;
    if (micros > limit || game_.timers.now() + micros > limit)
        throw ScriptError(std::string(command) + " " + millisText(micros) +
                          " takes the clock past " + std::to_string(clockLimitMs_) + " ms");
    return game_.timers.now() + micros;
}

} // namespace zeltor::script
