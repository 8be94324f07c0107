#include "script/ScriptRunner.h"

#include "game/Game.h"
#include "script/Apply.h"
#include "script/Quoted.h"
#include "script/ScriptError.h"
#include "script/ScriptReader.h"
#include "script/StateCheck.h"
#include "script/StateDump.h"

#include <new>

namespace zeltor::script {

int ScriptRunner::run(std::istream& script, std::ostream& out, std::ostream& err,
                      std::string_view name) const {
    // The game as the platform runs it, on a virtual clock that only the script moves, its
    // random source from seed 0 until the script seeds it: every script is reproducible.
    Game game;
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
                out << dumpState(game.form, game.timers, game.random) << '\n' << std::flush;
                if (!out) return kExitCannotWrite;
                continue;
            }
            script::apply(game, *command);
            // After CLOSE the window is gone: nothing further is read.
            if (game.form.unloaded()) return kExitDone;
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
