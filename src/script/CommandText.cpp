/*
 * Translates between script lines and Command values. parseCommand picks the command by its first
 * word, and a helper or expectWords checks the word count before any value is read, so indexing
 * words()[1] stays in bounds. formatCommand goes the other way, one lambda per alternative. The
 * two must change together: a word or number format altered on one side has to be read or written
 * the same way on the other.
 */
#include "script/CommandText.h"

#include "platform/Overloaded.h"
#include "script/Assignment.h"
#include "script/DecimalText.h"
#include "script/FormCatalog.h"
#include "script/Quoted.h"
#include "script/ScriptError.h"
#include "script/ValueText.h"

#include <algorithm>
#include <string>

namespace zeltor::script {

namespace {

// The words after the command, exactly `count` of them.
void expectWords(const ScriptLine& line, std::size_t count, std::string_view usage) {
    // words() includes the command itself, hence the extra one: `keydown 37` has two words for a
    // count of 1.
    if (line.words().size() != count + 1) throw wrongWords(usage);
}

std::int16_t readKey(const ScriptLine& line, std::string_view usage) {
    expectWords(line, 1, usage);
    return readInt16(line.words()[1], "key code");
}

Click readClick(const ScriptLine& line) {
    expectWords(line, 1, "click start|close");
    const std::string_view button = line.words()[1];
    if (button == "start") return {Button::Start};
    if (button == "close") return {Button::Close};
    throw ScriptError("unknown button " + quoted(button) + ": expected start or close");
}

Fire readFire(const ScriptLine& line) {
    expectWords(line, 1, "fire TIMER");
    const std::string_view name = line.words()[1];
    // findNamed returns a pointer into kTimers itself, so subtracting the array's start gives the
    // index: `tmrMoveEnemy` gives 1.
    if (const NamedTimer* timer = findNamed(kTimers, name))
        return {static_cast<std::size_t>(timer - kTimers.data())};
    throw ScriptError("unknown timer " + quoted(name));
}

QueueDraws readDraws(const ScriptLine& line) {
    // The number of draws is open, so expectWords does not fit; at least one must follow `rand`.
    if (line.words().size() < 2) throw wrongWords("rand R...");
    QueueDraws queue;
    for (std::size_t i = 1; i < line.words().size(); ++i)
        queue.draws.push_back(readDraw(line.words()[i]));
    return queue;
}

// Eight hexadecimal digits, as checkText writes them.
std::uint32_t readCheck(std::string_view word) {
    std::uint32_t digest = 0;
    // Exactly eight digits fill the 32 bits, so the shifts below lose none. Capitals are refused,
    // which leaves each digest a single spelling.
    const bool digits = word.size() == 8 && std::all_of(word.begin(), word.end(), [](char c) {
                            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                        });
    if (!digits) throw ScriptError("bad check " + quoted(word) + ": expected 8 hex digits");
    // Each digit pushes the earlier ones up four bits: `0000001f` reaches 1, then 1 * 16 + 15 =
    // 31. With the characters already checked, anything above '9' is a letter from a to f.
    for (const char c : word)
        digest = digest << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    return digest;
}

std::string checkText(std::uint32_t digest) {
    std::string text(8, '0');
    // Fills from the right, lowest four bits first: 31 puts 'f' at index 7, '1' at 6 and zeros in
    // the rest. The test comes before the decrement, so the body sees 7 down to 0.
    for (std::size_t i = 8; i-- > 0; digest >>= 4)
        text[i] = "0123456789abcdef"[digest & 15U];
    return text;
}

} // namespace

Command parseCommand(const ScriptLine& line) {
    // front() needs at least one word, so the caller must not pass a blank line.
    const std::string_view name = line.words().front();
    if (name == "keydown") return KeyDown{readKey(line, "keydown CODE")};
    if (name == "keyup") return KeyUp{readKey(line, "keyup CODE")};
    if (name == "click") return readClick(line);
    if (name == "unload") {
        expectWords(line, 0, "unload");
        return Unload{};
    }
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
        expectWords(line, 1, seedUsage());
        return SeedGenerator{readSeed(line.words()[1], name)};
    }
    // The word count is left to readAssignment, since a Text value may run over several words.
    if (name == "set") return readAssignment(line, "set NAME VALUE");
    if (name == "dump") {
        expectWords(line, 0, "dump");
        return Dump{};
    }
    if (name == "check") {
        expectWords(line, 1, "check HASH");
        return Check{readCheck(line.words()[1])};
    }
    throw ScriptError("unknown command " + quoted(name));
}

// A timer is stored as an index and written by name; at() throws std::out_of_range for an index
// past kTimers, such as the one timerIndex returns for an unknown timer. An assignment is written
// from its two kept words, because its write function cannot be turned back into text.
std::string formatCommand(const Command& command) {
    return std::visit(
        Overloaded{
            [](const KeyDown& key) { return "keydown " + std::to_string(key.code); },
            [](const KeyUp& key) { return "keyup " + std::to_string(key.code); },
            [](const Click& click) {
                return std::string(click.button == Button::Start ? "click start" : "click close");
            },
            [](const Unload&) { return std::string("unload"); },
            [](const Fire& fire) { return "fire " + std::string(kTimers.at(fire.timer).name); },
            [](const Advance& step) { return "advance " + millisText(step.micros); },
            [](const Stall& stall) { return "stall " + millisText(stall.micros); },
            [](const QueueDraws& queue) {
                std::string line = "rand";
                for (const float draw : queue.draws) {
                    line += ' ';
                    line += shortestText(draw);
                }
                return line;
            },
            [](const SeedGenerator& seed) { return "seed " + std::to_string(seed.seed); },
            [](const Assign& assign) { return "set " + assign.name + " " + assign.value; },
            [](const Dump&) { return std::string("dump"); },
            [](const Check& check) { return "check " + checkText(check.digest); },
        },
        command);
}

std::string_view seedUsage() {
    return "seed N";
}

} // namespace zeltor::script
