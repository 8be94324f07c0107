#include "engine/Simulation.h"

#include "engine/ScriptError.h"
#include "engine/StateDump.h"
#include "engine/ValueText.h"

#include <string>

namespace zeltor::sim {

namespace {

template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

Simulation::Simulation(std::int64_t clockLimitMs) : clockLimitMs_(clockLimitMs) {
    form_.Form_Load();
}

void Simulation::run(const Command& command) {
    std::visit(
        Overloaded{
            [this](const KeyEvent& key) {
                std::int16_t code = key.code;
                std::int16_t shift = 0;
                (form_.*key.handler)(code, shift);
            },
            [this](const PlainEvent& event) { (form_.*event.handler)(); },
            [this](const Advance& step) { timers_.advanceTo(clockAfter(step.micros, "advance")); },
            [this](const Stall& stall) { timers_.serveDue(clockAfter(stall.micros, "stall")); },
            [this](const QueueDraws& queue) {
                for (const float draw : queue.draws)
                    random_.enqueue(draw);
            },
            [this](const SeedGenerator& seed) { random_.seed(seed.seed); },
            [this](const Assign& assign) { assign.write(form_); },
            [](const Dump&) {},
        },
        command);
}

std::string Simulation::dump() const {
    return dumpState(form_, timers_, random_);
}

TimerService::Micros Simulation::clockAfter(TimerService::Micros micros,
                                            std::string_view command) const {
    constexpr TimerService::Micros kMicrosPerMs = 1000;
    const TimerService::Micros limit = clockLimitMs_ * kMicrosPerMs;
    if (micros > limit || timers_.now() + micros > limit)
        throw ScriptError(std::string(command) + " " + millisText(micros) +
                          " takes the clock past " + std::to_string(clockLimitMs_) + " ms");
    return timers_.now() + micros;
}

} // namespace zeltor::sim
