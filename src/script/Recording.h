#pragma once

#include "script/Command.h"

#include <cstdint>
#include <istream>
#include <vector>

namespace zeltor::script {

// A recorded game, read back for showing it again: the generator's seed and the events in
// their order, only those a recording holds (keys, clicks, advance, stall, dump). Nothing after
// `click close` is read, as the runner reads nothing after it.
struct Recording {
    std::uint64_t seed = 0;
    std::vector<Command> events;
};

// Reads a whole recording. A line that does not read, or a script that is no recording (its
// first command is not `seed N`, or it sets, fires, queues draws or seeds again), throws a
// ScriptError whose text is the runner's "line N: what is wrong".
Recording readRecording(std::istream& script);

} // namespace zeltor::script
