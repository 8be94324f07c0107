#include "engine/ScriptRunner.h"

#include "engine/CommandParser.h"
#include "engine/ScriptError.h"
#include "engine/ScriptLine.h"
#include "engine/StateDump.h"

#include <new>
#include <string>

namespace zeltor::sim {

namespace {

// Reads the next line into `text`, NUL bytes and all, a piece at a time so that no more than
// kLongestLine and one piece is ever held. False when the script has ended or cannot be read; a
// line longer than kLongestLine is a ScriptError.
bool readLine(std::istream& script, std::string& text) {
    text.clear();
    char piece[4096];
    for (;;) {
        script.getline(piece, sizeof piece);
        const auto count = static_cast<std::size_t>(script.gcount());
        if (script.bad()) return false;
        const bool ended = script.eof() || !script.fail(); // at the end, or took the '\n'
        text.append(piece, ended && !script.eof() ? count - 1 : count);
        if (text.size() > ScriptRunner::kLongestLine) throw ScriptError("line too long");
        if (ended) return !(script.eof() && text.empty());
        script.clear(script.rdstate() & ~std::ios::failbit); // the piece filled up: read on
    }
}

} // namespace

int ScriptRunner::run(std::istream& script, std::ostream& out, std::ostream& err) const {
    Simulation simulation(clockLimitMs_);
    std::string text;
    for (std::uint64_t number = 1;; ++number) {
        try {
            if (!readLine(script, text)) return script.bad() ? kExitBadScript : kExitDone;
            const ScriptLine line(text);
            if (line.empty()) continue;
            const Command command = parseCommand(line);
            if (std::holds_alternative<Dump>(command)) {
                // Flushed at once, so a tool that feeds the script line by line sees each dump.
                out << dumpState(simulation) << '\n' << std::flush;
                if (!out) return kExitCannotWrite;
                continue;
            }
            simulation.run(command);
            // After CLOSE the window is gone: nothing further is read.
            if (simulation.form().unloaded()) return kExitDone;
        } catch (const ScriptError& error) {
            if (!(out << std::flush)) return kExitCannotWrite;
            err << "line " << number << ": " << error.what() << '\n' << std::flush;
            return kExitBadScript;
        } catch (const std::bad_alloc&) {
            if (!(out << std::flush)) return kExitCannotWrite;
            err << "line " << number << ": out of memory\n" << std::flush;
            return kExitBadScript;
        }
    }
}

} // namespace zeltor::sim
