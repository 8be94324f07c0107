#pragma once

#include "engine/Simulation.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace zeltor::sim {

// Plays a script line by line on a fresh simulation: each dump goes to `out` as one line, at
// once; the first bad line is reported to `err` as "line N: what is wrong" and ends the run.
class ScriptRunner {
public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitBadScript = 2;

    explicit ScriptRunner(std::int64_t clockLimitMs = Simulation::kLongestClockMs)
        : clockLimitMs_(clockLimitMs) {}

    // kExitDone at the end of the script or after `click close`, else kExitBadScript.
    int run(std::istream& script, std::ostream& out, std::ostream& err) const;

private:
    std::int64_t clockLimitMs_;
};

} // namespace zeltor::sim
