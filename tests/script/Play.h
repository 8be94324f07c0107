#pragma once

#include "script/CommandText.h"
#include "script/ScriptLine.h"
#include "script/Simulation.h"

#include <sstream>
#include <string>
#include <string_view>

namespace zeltor::script::testing {

// Runs script lines on a simulation that the test keeps, to look at it between lines.
inline void play(Simulation& simulation, std::string_view script) {
    std::istringstream lines{std::string(script)};
    for (std::string text; std::getline(lines, text);) {
        const ScriptLine line(text);
        if (!line.empty()) simulation.run(parseCommand(line));
    }
}

} // namespace zeltor::script::testing
