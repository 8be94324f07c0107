#include "engine/ScriptRunner.h"

#include "engine/CommandParser.h"
#include "engine/ScriptError.h"
#include "engine/ScriptLine.h"
#include "engine/StateDump.h"

#include <string>

namespace zeltor::sim {

int ScriptRunner::run(std::istream& script, std::ostream& out, std::ostream& err) const {
    Simulation simulation(clockLimitMs_);
    std::string text;
    for (std::uint64_t number = 1; std::getline(script, text); ++number) {
        try {
            const ScriptLine line(text);
            if (line.empty()) continue;
            const Command command = parseCommand(line);
            if (std::holds_alternative<Dump>(command)) {
                // Flushed at once, so a tool that feeds the script line by line sees each dump.
                out << dumpState(simulation) << '\n' << std::flush;
                continue;
            }
            simulation.run(command);
            // After CLOSE the window is gone: nothing further is read.
            if (simulation.form().unloaded()) return kExitDone;
        } catch (const ScriptError& error) {
            out << std::flush;
            err << "line " << number << ": " << error.what() << '\n' << std::flush;
            return kExitBadScript;
        }
    }
    return kExitDone;
}

} // namespace zeltor::sim
