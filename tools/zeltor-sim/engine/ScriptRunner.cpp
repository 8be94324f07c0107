#include "engine/ScriptRunner.h"

#include "engine/CommandParser.h"
#include "engine/ScriptError.h"
#include "engine/ScriptLine.h"
#include "engine/StateDump.h"

#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace zeltor::sim {

namespace {

// Reads the next line into `buffer` of kLongestLine + 1 bytes, NUL bytes and all. Nothing when
// the script has ended or cannot be read; a line longer than kLongestLine is a ScriptError.
std::optional<std::string_view> readLine(std::istream& script, char* buffer) {
    script.getline(buffer, ScriptRunner::kLongestLine + 1);
    const auto count = static_cast<std::size_t>(script.gcount());
    if (script.bad()) return std::nullopt;
    if (script.eof()) {
        // The last line, without a line end; or the end itself.
        if (count == 0) return std::nullopt;
        return std::string_view(buffer, count);
    }
    if (script.fail()) throw ScriptError("line too long");
    return std::string_view(buffer, count - 1); // without the '\n' it took
}

} // namespace

int ScriptRunner::run(std::istream& script, std::ostream& out, std::ostream& err) const {
    Simulation simulation(clockLimitMs_);
    const auto buffer = std::make_unique_for_overwrite<char[]>(kLongestLine + 1);
    for (std::uint64_t number = 1;; ++number) {
        try {
            const std::optional<std::string_view> text = readLine(script, buffer.get());
            if (!text) return script.bad() ? kExitBadScript : kExitDone;
            const ScriptLine line(*text);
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
            if (simulation.form().Unloaded()) return kExitDone;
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
