#pragma once

#include "script/ScriptRunner.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zeltor::script::testing {

// What one run of a script gave: the exit status, standard output and standard error.
struct ScriptRun {
    int status;
    std::string out;
    std::string err;

    std::vector<std::string> dumps() const {
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    // The last dump, or nothing when there was none.
    std::string lastDump() const {
        const auto lines = dumps();
        return lines.empty() ? std::string() : lines.back();
    }
};

inline ScriptRun runScript(std::string_view script,
                           std::int64_t clockLimitMs = ScriptReader::kLongestClockMs) {
    std::istringstream in{std::string(script)};
    std::ostringstream out;
    std::ostringstream err;
    const int status = ScriptRunner(clockLimitMs).run(in, out, err);
    return {status, out.str(), err.str()};
}

} // namespace zeltor::script::testing
