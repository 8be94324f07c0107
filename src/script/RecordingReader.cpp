/*
 * Narrows the general script commands to those a recording may hold, and plays a recording through
 * to check it. The constructor takes the seed command off the front, then next() hands on one
 * event at a time until a close or the end. checkedRecording feeds those events to a game seeded
 * the same way and returns the seed with the clock reached.
 */
#include "script/RecordingReader.h"

#include "game/Game.h"
#include "script/Apply.h"
#include "script/CommandText.h"
#include "script/ScriptError.h"
#include "script/StateCheck.h"

#include <string>
#include <variant>

namespace zeltor::script {

namespace {

// Why a command that reads well has no place in a recording, or nothing when it has one.
const char* foreignTo(const Command& command) {
    if (std::holds_alternative<Assign>(command)) return "a recording sets nothing";
    if (std::holds_alternative<QueueDraws>(command)) return "a recording queues no draws";
    if (std::holds_alternative<SeedGenerator>(command)) return "a recording has one seed";
    if (std::holds_alternative<Fire>(command)) return "a recording fires no timer by hand";
    return nullptr;
}

} // namespace

RecordingReader::RecordingReader(std::istream& script, std::int64_t clockLimitMs)
    : reader_(script, clockLimitMs) {
    const std::optional<Command> first = reader_.next();
    const std::string usage(seedUsage());
    if (!first) {
        if (reader_.bad()) throw ScriptError(reader_.lineNumber(), "cannot read it");
        throw ScriptError(reader_.lineNumber(), "not a recording: it ends before '" + usage + "'");
    }
    const auto* seed = std::get_if<SeedGenerator>(&*first);
    if (!seed)
        throw ScriptError(reader_.lineNumber(),
                          "not a recording: it does not start with '" + usage + "'");
    seed_ = seed->seed;
}

std::optional<Command> RecordingReader::next() {
    if (closed_) return std::nullopt;
    std::optional<Command> command = reader_.next();
    if (!command) {
        // Without this test a failed read would pass for the end, and a recording cut short would
        // count as whole.
        if (reader_.bad()) throw ScriptError(reader_.lineNumber(), "cannot read it");
        return std::nullopt;
    }
    if (const char* why = foreignTo(*command))
        throw ScriptError(reader_.lineNumber(), std::string("not a recording: ") + why);
    // Set as the close is handed out, so the caller still gets it and the next call returns
    // nothing without touching the stream.
    closed_ = isClose(*command);
    return command;
}

std::uint64_t checkRecording(std::istream& script, std::int64_t clockLimitMs) {
    return checkedRecording(script, clockLimitMs).seed;
}

CheckedRecording checkedRecording(std::istream& script, std::int64_t clockLimitMs) {
    RecordingReader recording(script, clockLimitMs);
    // The constructor has consumed the seed command, which never reaches apply(), so the game
    // takes the seed here.
    Game game(RandomSource(recording.seed()));
    while (const std::optional<Command> command = recording.next()) {
        try {
            apply(game, *command);
        } catch (const StateMismatch&) {
            throw mismatchAt(recording.lineNumber());
        }
    }
    // Every advance and stall has moved the game's clock on from 0 by its length.
    return {recording.seed(), game.timers.now()};
}

} // namespace zeltor::script
