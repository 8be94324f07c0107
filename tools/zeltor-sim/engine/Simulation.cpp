#include "engine/Simulation.h"

#include "engine/ScriptError.h"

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
    std::visit(Overloaded{
                   [this](const KeyEvent& key) {
                       std::int16_t code = key.code;
                       std::int16_t shift = 0;
                       (form_.*key.handler)(code, shift);
                   },
                   [this](const PlainEvent& event) { (form_.*event.handler)(); },
                   [this](const Advance& step) { advance(step.ms); },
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

void Simulation::advance(std::int64_t ms) {
    constexpr TimerService::Micros kMicrosPerMs = 1000;
    const TimerService::Micros limit = clockLimitMs_ * kMicrosPerMs;
    if (ms > clockLimitMs_ || timers_.now() + ms * kMicrosPerMs > limit)
        throw ScriptError("advance " + std::to_string(ms) + " takes the clock past " +
                          std::to_string(clockLimitMs_) + " ms");
    timers_.advanceTo(timers_.now() + ms * kMicrosPerMs);
}

} // namespace zeltor::sim
