#include "script/ScriptRunner.h"

#include "script/CommandParser.h"
#include "script/Quoted.h"
#include "script/ScriptError.h"
#include "script/ScriptLine.h"

#include <new>
#include <string>

namespace zeltor::script {

int ScriptRunner::run(std::istream& script, std::ostream& out, std::ostream& err) const {
    Simulation simulation(clockLimitMs_);
    std::string text;
    for (std::uint64_t number = 1;; ++number) {
        try {
            if (!readScriptLine(script, text)) return script.bad() ? kExitBadScript : kExitDone;
            const ScriptLine line(text);
            if (line.empty()) continue;
            const Command command = parseCommand(line);
            if (std::holds_alternative<Dump>(command)) {
                // Flushed at once, so a tool that feeds the script line by line sees each dump.
                out << simulation.dump() << '\n' << std::flush;
                if (!out) return kExitCannotWrite;
                continue;
            }
            simulation.run(command);
            // After CLOSE the window is gone: nothing further is read.
            if (simulation.form().unloaded()) return kExitDone;
        } catch (const ScriptError& error) {
            if (!(out << std::flush)) return kExitCannotWrite;
            err << "line " << number << ": " << printable(error.what()) << '\n' << std::flush;
            return kExitBadScript;
        } catch (const std::bad_alloc&) {
            if (!(out << std::flush)) return kExitCannotWrite;
            err << "line " << number << ": out of memory\n" << std::flush;
            return kExitBadScript;
        }
    }
}

} // namespace zeltor::script
