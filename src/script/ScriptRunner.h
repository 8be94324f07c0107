#pragma once

#include "script/ScriptReader.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

namespace zeltor::script {

// Plays a script line by line on a fresh game: each dump goes to `out` as one line, at
// once; the first bad line is reported to `err` and ends the run: "NAME:N: what is wrong" for a
// script the caller names NAME, "line N: what is wrong" for one it does not name.
class ScriptRunner {
public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitCannotWrite = 1;
    static constexpr int kExitBadScript = 2;
    // A `check` found another state than the recorded one: the script reads, the game differs.
    static constexpr int kExitMismatch = 3;

    explicit ScriptRunner(std::int64_t clockLimitMs = ScriptReader::kLongestClockMs)
        : clockLimitMs_(clockLimitMs) {}

    // kExitDone at the end of the script or after `click close`; kExitMismatch at a `check` that
    // finds another state, reported as a bad line is; kExitBadScript after a bad line,
    // when memory runs out, and when reading the script fails (`script` is then bad(), and `err`
    // has nothing from the runner); kExitCannotWrite as soon as writing to `out` fails, with
    // nothing on `err` either.
    int run(std::istream& script, std::ostream& out, std::ostream& err,
            std::string_view name = {}) const;

private:
    std::int64_t clockLimitMs_;
};

} // namespace zeltor::script
