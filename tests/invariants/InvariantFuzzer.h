#pragma once

#include "Coverage.h"
#include "EpisodeRun.h"
#include "Invariants.h"
#include "script/Command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeltor::invariants {

// A broken invariant, with the shortest event list found that still breaks it.
struct FuzzFailure {
    std::uint64_t streamSeed = 0;
    std::uint64_t window = 0;       // which window of the stream, counting from 0
    std::uint64_t windowSeed = 0;   // the seed of that window's random source
    std::string broken;             // as the shrunk list breaks it
    std::uint64_t eventsBefore = 0; // the window's events up to the failure, before shrinking
    std::vector<script::Command> events;

    // A script for the scenario runner that replays the failure and dumps the state it leaves:
    // the events as CommandText writes them.
    std::string script() const;
};

struct FuzzResult {
    Coverage coverage;
    std::optional<FuzzFailure> failure;
};

// Plays `eventCount` events of the stream with `streamSeed` through fresh windows, one after
// another (CLOSE unloads a window; the next event goes to a new one), checking after every event.
// Stops at the first broken invariant and shrinks the failing window's events.
FuzzResult fuzzInvariants(std::uint64_t streamSeed, std::uint64_t eventCount,
                          const InvariantCheck& check = findBrokenInvariant);

// Plays the events on a fresh window whose random source has `windowSeed`; the first broken
// invariant, if any.
std::optional<std::string> replayEvents(std::uint64_t windowSeed,
                                        const std::vector<script::Command>& events,
                                        const InvariantCheck& check = findBrokenInvariant);

} // namespace zeltor::invariants
