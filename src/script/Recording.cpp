/*
 * Loads a recording into memory as a seed and a list of events. The loop reads a line, parses it,
 * takes the first command as the seed and appends the later ones until a close click or the end of
 * the script. Errors raised inside the loop are thrown again with the line number in front.
 */
#include "script/Recording.h"

#include "script/CommandParser.h"
#include "script/ScriptError.h"
#include "script/ScriptLine.h"

#include <new>
#include <string>
#include <variant>

namespace zeltor::script {

namespace {

// Why a command that reads well has no place in a recording, or nothing when it has one.
const char* foreignTo(const Command& command) {
    if (std::holds_alternative<Assign>(command)) return "a recording sets nothing";
    if (std::holds_alternative<QueueDraws>(command)) return "a recording queues no draws";
    if (std::holds_alternative<SeedGenerator>(command)) return "a recording has one seed";
    // The handler pointer tells one PlainEvent from another: start and close pass, any other
    // handler is refused.
    if (const auto* event = std::get_if<PlainEvent>(&command)) {
        if (event->handler != &ZeltorForm::cmdStart_Click &&
            event->handler != &ZeltorForm::cmdClose_Click)
            return "a recording fires no timer by hand";
    }
    return nullptr;
}

bool isClose(const Command& command) {
    const auto* event = std::get_if<PlainEvent>(&command);
    return event && event->handler == &ZeltorForm::cmdClose_Click;
}

} // namespace

Recording readRecording(std::istream& script) {
    Recording recording;
    bool seeded = false;
    std::string text;
    std::uint64_t number = 1;
    // Blank and comment lines count too, since `continue` still runs the increment.
    for (;; ++number) {
        try {
            // Both the end of the script and a failed read leave here; script.bad() after the loop
            // tells them apart.
            if (!readScriptLine(script, text)) break;
            const ScriptLine line(text);
            if (line.empty()) continue;
            Command command = parseCommand(line);
            if (!seeded) {
                const auto* seed = std::get_if<SeedGenerator>(&command);
                if (!seed) throw ScriptError("not a recording: it does not start with 'seed N'");
                recording.seed = seed->seed;
                seeded = true;
                continue;
            }
            if (const char* why = foreignTo(command))
                throw ScriptError("not a recording: " + std::string(why));
            // Asked before the move below, which may leave `command` without its content.
            const bool close = isClose(command);
            recording.events.push_back(std::move(command));
            // The close is already stored, so it is the last event.
            if (close) return recording;
        } catch (const ScriptError& error) {
            throw ScriptError("line " + std::to_string(number) + ": " + error.what());
        } catch (const std::bad_alloc&) {
            throw ScriptError("line " + std::to_string(number) + ": out of memory");
        }
    }
    if (script.bad()) throw ScriptError("line " + std::to_string(number) + ": cannot read it");
    if (!seeded)
        throw ScriptError("line " + std::to_string(number) +
                          ": not a recording: it ends before 'seed N'");
    return recording;
}

} // namespace zeltor::script
