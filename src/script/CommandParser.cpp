/*
 * Turns the words of one script line into a command by comparing the first word with each known
 * name in turn. Key, click and fire lines become events that hold a pointer to the form's handler,
 * so names are looked up here and not when the event runs. The helpers check the number of words
 * before they index one, and a mismatch throws before a command is returned.
 */
#include "script/CommandParser.h"

#include "script/Assignment.h"
#include "script/FormCatalog.h"
#include "script/Quoted.h"
#include "script/ScriptError.h"
#include "script/ValueText.h"

#include <string>

namespace zeltor::script {

namespace {

// The words after the command, exactly `count` of them.
void expectWords(const ScriptLine& line, std::size_t count, std::string_view usage) {
    // The list of words includes the command itself, hence the one more: 'fire TIMER' passes 1 and
    // needs 2 words.
    if (line.words().size() != count + 1)
        throw ScriptError("wrong number of words: expected '" + std::string(usage) + "'");
}

KeyEvent readKey(const ScriptLine& line, std::string_view usage,
                 void (ZeltorForm::*handler)(std::int16_t, std::int16_t)) {
    expectWords(line, 1, usage);
    return {handler, readInt16(line.words()[1], "key code")};
}

PlainEvent readClick(const ScriptLine& line) {
    expectWords(line, 1, "click start|close");
    const std::string_view button = line.words()[1];
    if (button == "start") return {&ZeltorForm::cmdStart_Click};
    if (button == "close") return {&ZeltorForm::cmdClose_Click};
    throw ScriptError("unknown button " + quoted(button) + ": expected start or close");
}

PlainEvent readFire(const ScriptLine& line) {
    expectWords(line, 1, "fire TIMER");
    const std::string_view name = line.words()[1];
    // Only the handler is taken from the entry; the timer's own Enabled and Interval are not
    // consulted here.
    if (const NamedTimer* timer = findNamed(kTimers, name)) return {timer->onTimer};
    throw ScriptError("unknown timer " + quoted(name));
}

QueueDraws readDraws(const ScriptLine& line) {
    if (line.words().size() < 2) throw ScriptError("wrong number of words: expected 'rand R...'");
    QueueDraws queue;
    // Starts at 1 to skip the command word. The check above guarantees at least one draw, and
    // their order is kept.
    for (std::size_t i = 1; i < line.words().size(); ++i)
        queue.draws.push_back(readDraw(line.words()[i]));
    return queue;
}

} // namespace

Command parseCommand(const ScriptLine& line) {
    // The line must have words, since front() on an empty list is undefined.
    const std::string_view name = line.words().front();
    if (name == "keydown") return readKey(line, "keydown CODE", &ZeltorForm::Form_KeyDown);
    if (name == "keyup") return readKey(line, "keyup CODE", &ZeltorForm::Form_KeyUp);
    if (name == "click") return readClick(line);
    if (name == "fire") return readFire(line);
    if (name == "advance") {
        expectWords(line, 1, "advance MS");
        return Advance{readMillis(line.words()[1], name)};
    }
    if (name == "stall") {
        expectWords(line, 1, "stall MS");
        return Stall{readMillis(line.words()[1], name)};
    }
    if (name == "rand") return readDraws(line);
    if (name == "seed") {
        expectWords(line, 1, "seed N");
        return SeedGenerator{readSeed(line.words()[1])};
    }
    if (name == "set") return readAssignment(line);
    if (name == "dump") {
        expectWords(line, 0, "dump");
        return Dump{};
    }
    throw ScriptError("unknown command " + quoted(name));
}

} // namespace zeltor::script
