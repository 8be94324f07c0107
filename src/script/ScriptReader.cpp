/*
 * Turns a stream into commands, one per call of next(), and keeps a running clock that every
 * advance and stall adds to. Errors from reading, parsing and the clock check meet in the same
 * catch blocks, which add the line number.
 */
#include "script/ScriptReader.h"

#include "platform/TimerService.h"
#include "script/CommandText.h"
#include "script/ScriptError.h"
#include "script/ScriptLine.h"

#include <new>

namespace zeltor::script {

ScriptReader::ScriptReader(std::istream& script, std::int64_t clockLimitMs)
    : script_(script), clockLimitMs_(clockLimitMs) {}

std::optional<Command> ScriptReader::next() {
    for (;;) {
        // Counted before the read, so a failure names the line being tried.
        ++number_;
        try {
            if (!readScriptLine(script_, text_)) return std::nullopt;
            const ScriptLine line(text_);
            if (line.empty()) continue;
            Command command = parseCommand(line);
            if (const auto* step = std::get_if<Advance>(&command))
                checkClock(command, step->micros);
            if (const auto* stall = std::get_if<Stall>(&command))
                checkClock(command, stall->micros);
            return command;
        } catch (const ScriptError& error) {
            throw ScriptError(number_, error.message());
        } catch (const std::bad_alloc&) {
            throw ScriptError(number_, "out of memory");
        }
    }
}

void ScriptReader::checkClock(const Command& command, Micros micros) {
    // A stall of two days passes this test and meets only the clock's limit.
    if (std::holds_alternative<Advance>(command) && micros > kLongestAdvance)
        throw ScriptError(formatCommand(command) + " is longer than a day, " +
                          std::to_string(kLongestAdvanceMs) + " ms");
    // With a limit of 1000 ms and the clock at 900, a step of 100 is accepted and one of 101
    // refused.
    const Micros limit = clockLimitMs_ * TimerService::kMicrosPerMs;
    // clock_ never passes the limit, so neither sum can overflow.
    if (micros > limit || clock_ + micros > limit)
        throw ScriptError(formatCommand(command) + " takes the clock past " +
                          std::to_string(clockLimitMs_) + " ms");
    // Moved only once the checks have passed, so a refused command leaves the clock alone.
    clock_ += micros;
}

} // namespace zeltor::script
