/*
 * Plays a seeded stream of events through one window after another, checks the form after each
 * event, and turns the first break into a short replayable script. fuzzInvariants records the
 * current window's events; on a break, shrunkFailure cuts that list by replaying candidates
 * through replayEvents. This works because a window's outcome is rebuilt from its seed and its
 * events alone.
 */
#include "InvariantFuzzer.h"

#include "EventStream.h"
#include "Shrinker.h"

#include "script/CommandText.h"

#include <memory>

namespace zeltor::invariants {

namespace {

// SplitMix64: well-spread seeds from consecutive numbers.
std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// The invariant a message is about: its first word ("Shipleft", "imgEnemy(2).Top").
std::string subject(const std::string& broken) {
    // Without a space, find gives npos and the whole message is the subject.
    return broken.substr(0, broken.find(' '));
}

FuzzFailure shrunkFailure(FuzzFailure failure, const InvariantCheck& check) {
    const std::string what = subject(failure.broken);
    failure.events =
        shrinkEvents(std::move(failure.events), [&](const std::vector<script::Command>& events) {
            // Only a break of the same invariant counts, or shrinking could drift to another
            // failure. The values may differ: "Shipleft is 0 ..." and "Shipleft is -1, ..." both
            // have the subject "Shipleft".
            const auto broken = replayEvents(failure.windowSeed, events, check);
            return broken && subject(*broken) == what;
        });
    // The shrunk list may break the invariant with other values, so the message is taken from a
    // last replay.
    failure.broken = replayEvents(failure.windowSeed, failure.events, check).value_or("");
    return failure;
}

} // namespace

std::string FuzzFailure::script() const {
    std::string text = "# Invariant fuzzing, stream seed " + std::to_string(streamSeed) +
                       ", window " + std::to_string(window) + ": " + broken + "\n" +
                       "# Shrunk from " + std::to_string(eventsBefore) +
                       " events. Replay: zeltor-sim THIS-FILE\n" +
                       script::formatCommand(script::SeedGenerator{windowSeed}) + "\n";
    for (const script::Command& event : events)
        text += script::formatCommand(event) + "\n";
    return text + script::formatCommand(script::Dump{}) + "\n";
}

std::optional<std::string> replayEvents(std::uint64_t windowSeed,
                                        const std::vector<script::Command>& events,
                                        const InvariantCheck& check) {
    EpisodeRun run(windowSeed, check);
    for (const script::Command& event : events) {
        if (auto broken = run.apply(event)) return broken;
        if (run.closed()) break;
    }
    return std::nullopt;
}

FuzzResult fuzzInvariants(std::uint64_t streamSeed, std::uint64_t eventCount,
                          const InvariantCheck& check) {
    FuzzResult result;
    EventStream stream(mixed(streamSeed));
    std::uint64_t window = 0;
    // Derived from the stream seed and window number only, so it does not depend on earlier
    // windows' events.
    std::uint64_t windowSeed = mixed(mixed(streamSeed) + window);
    auto run = std::make_unique<EpisodeRun>(windowSeed, check);
    std::vector<script::Command> played;
    for (std::uint64_t n = 0; n < eventCount; ++n) {
        played.push_back(stream.next(run->form()));
        if (auto broken = run->apply(played.back())) {
            result.coverage += run->coverage();
            // Braced initializers are evaluated left to right, so size() is read before the list
            // is moved away.
            FuzzFailure failure{streamSeed, window,        windowSeed,
                                *broken,    played.size(), std::move(played)};
            result.failure = shrunkFailure(std::move(failure), check);
            return result;
        }
        if (run->closed()) {
            result.coverage += run->coverage();
            ++window;
            windowSeed = mixed(mixed(streamSeed) + window);
            run = std::make_unique<EpisodeRun>(windowSeed, check);
            // A replay starts on a fresh window, so the list must hold the current window's events
            // only.
            played.clear();
        }
    }
    result.coverage += run->coverage();
    return result;
}

} // namespace zeltor::invariants
