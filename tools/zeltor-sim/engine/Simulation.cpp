/*
 * Carries out script commands on the game one at a time. Events call the form's handlers through
 * member pointers, draws and seeds go to the random source, and an advance moves the timers' clock
 * up to a fixed limit.
 */
#include "engine/Simulation.h"

#include "engine/ScriptError.h"

#include <string>

namespace zeltor::sim {

namespace {

// Joins several lambdas into one visitor, so a command type that no lambda accepts fails to
// compile.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

Simulation::Simulation(std::int64_t clockLimitMs) : clockLimitMs_(clockLimitMs) {}

void Simulation::run(const Command& command) {
    std::visit(Overloaded{
                   [this](const KeyEvent& key) { (game_.form.*key.handler)(key.code, 0); },
                   [this](const PlainEvent& event) { (game_.form.*event.handler)(); },
                   [this](const Advance& step) { advance(step.ms); },
                   [this](const QueueDraws& queue) {
                       // Queued in script order.
                       for (const float draw : queue.draws)
                           game_.random.enqueue(draw);
                   },
                   [this](const SeedGenerator& seed) { game_.random.seed(seed.seed); },
                   [this](const Assign& assign) { assign.write(game_.form); },
                   [](const Dump&) {},
               },
               command);
}

void Simulation::advance(std::int64_t ms) {
    constexpr TimerService::Micros kMicrosPerMs = 1000;
    const TimerService::Micros limit = clockLimitMs_ * kMicrosPerMs;
    // Comparing ms alone first keeps a huge value from overflowing in the multiplication. With a
    // limit of 20000 ms and the clock at 15000, advancing 5000 is accepted and 5001 throws, before
    // the clock has moved.
    if (ms > clockLimitMs_ || game_.timers.now() + ms * kMicrosPerMs > limit)
        throw ScriptError("advance " + std::to_string(ms) + " takes the clock past " +
                          std::to_string(clockLimitMs_) + " ms");
    game_.timers.advanceTo(game_.timers.now() + ms * kMicrosPerMs);
}

} // namespace zeltor::sim
