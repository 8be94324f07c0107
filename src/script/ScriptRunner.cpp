#include "script/ScriptRunner.h"

#include "script/Quoted.h"
#include "script/ScriptError.h"
#include "script/ScriptReader.h"
#include "script/Simulation.h"
#include "script/StateCheck.h"

#include <new>

namespace zeltor::script {

int ScriptRunner::run(std::istream& script, std::ostream& out, std::ostream& err,
                      std::string_view name) const {
    Simulation simulation;
    ScriptReader reader(script, clockLimitMs_);
    const auto refuse = [&](const ScriptError& error) {
        if (!(out << std::flush)) return kExitCannotWrite;
        // Whatever check made it, nothing in it acts on the terminal.
        err << printable(error.in(name)) << '\n' << std::flush;
        return error.fault() == ScriptError::Fault::Mismatch ? kExitMismatch : kExitBadScript;
    };
    try {
        while (const std::optional<Command> command = reader.next()) {
            if (std::holds_alternative<Dump>(*command)) {
                // Flushed at once, so a tool that feeds the script line by line sees each dump.
                out << simulation.dump() << '\n' << std::flush;
                if (!out) return kExitCannotWrite;
                continue;
            }
            simulation.run(*command);
            // After CLOSE the window is gone: nothing further is read.
            if (simulation.form().unloaded()) return kExitDone;
        }
        return reader.bad() ? kExitBadScript : kExitDone;
    } catch (const ScriptError& error) {
        return refuse(error);
    } catch (const StateMismatch&) {
        return refuse(mismatchAt(reader.lineNumber()));
    } catch (const std::bad_alloc&) {
        return refuse(ScriptError(reader.lineNumber(), "out of memory"));
    }
}

} // namespace zeltor::script
