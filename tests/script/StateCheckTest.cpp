#include "ScriptRun.h"
#include "game/Game.h"
#include "platform/KeyCodes.h"
#include "script/Apply.h"
#include "script/CommandText.h"
#include "script/RecordingReader.h"
#include "script/ScriptError.h"
#include "script/ScriptLine.h"
#include "script/ScriptRecorder.h"
#include "script/StateDump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zeltor::script {
namespace {

using testing::runScript;

// Eight seconds of a seeded game, recorded as the window records one: steered left and up,
// firing now and then, served in steps of the 64 Hz tick, closed with CLOSE.
std::vector<std::string> recordedGame() {
    std::vector<std::string> lines;
    Game game(RandomSource(45));
    ScriptRecorder recorder(
        45, [&](const std::string& line) { lines.push_back(line); },
        [&] { return dumpState(game.form, game.timers, game.random); });
    const auto play = [&](const Command& command) {
        recorder.applied(command);
        apply(game, command);
    };
    play(Click{Button::Start});
    for (int tick = 0; tick < 8 * 64; ++tick) {
        if (tick % 50 == 10) play(KeyDown{tick % 100 == 10 ? vbKeyLeft : vbKeyUp});
        if (tick % 50 == 30) play(KeyUp{tick % 100 == 30 ? vbKeyLeft : vbKeyUp});
        if (tick % 40 == 5) play(KeyDown{vbKeySpace});
        play(Advance{15'625});
    }
    play(Click{Button::Close});
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// The number (from 1) of the first line at or after `from` that is a check.
std::size_t firstCheckFrom(const std::vector<std::string>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind("check ", 0) == 0) return i + 1;
    return 0;
}

// The index of the first line that starts with `prefix` after `seconds` of the recording's clock.
std::size_t lineAfter(const std::vector<std::string>& lines, double seconds,
                      const std::string& prefix) {
    double clock = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("advance ", 0) == 0) clock += std::stod(lines[i].substr(8)) / 1000;
        if (clock >= seconds && lines[i].rfind(prefix, 0) == 0) return i;
    }
    ADD_FAILURE() << "no line " << prefix << " after " << seconds << " s";
    return 0;
}

// A recording carries a check of the state about once a second and before its closing dump;
// the runner and the replay's check both take it as it is.
TEST(ScriptStateCheck, ARecordingChecksItselfAndPlaysThrough) {
    const std::vector<std::string> lines = recordedGame();
    std::size_t checks = 0;
    for (const std::string& line : lines)
        checks += line.rfind("check ", 0) == 0;
    EXPECT_GE(checks, 8U);
    EXPECT_LE(checks, 10U);
    const std::string text = joined(lines);
    const auto run = runScript(text);
    EXPECT_EQ(run.status, ScriptRunner::kExitDone) << run.err;
    std::istringstream recording(text);
    EXPECT_EQ(checkRecording(recording), 45U);
}

// A recording edited, or played by rules that went another way, is stopped at the first check
// after the change, in the runner (status 3) and in the check before a replay (a Mismatch), in
// the same words; a recording without checks, as every one made before them, plays as it did.
TEST(ScriptStateCheck, AChangedGameIsCaughtAtTheFirstCheckAfterIt) {
    const std::vector<std::string> lines = recordedGame();
    struct Edit {
        const char* what;
        std::size_t line; // index of the edited line
        std::string becomes;
    };
    // The first key, which comes while the game runs; a step of the clock in the sixth second,
    // 100 ms longer; a digit of a check; the seed.
    const std::size_t key = lineAfter(lines, 0.0, "keydown ");
    const std::size_t step = lineAfter(lines, 6.0, "advance ");
    const std::size_t check = lineAfter(lines, 2.0, "check ");
    const Edit edits[] = {
        {"another key", key, lines[key] == "keydown 37" ? "keydown 39" : "keydown 37"},
        {"a longer step", step,
         formatCommand(
             Advance{std::get<Advance>(parseCommand(ScriptLine(lines[step]))).micros + 100'000})},
        {"another check", check,
         lines[check].substr(0, 13) + (lines[check][13] == '0' ? "1" : "0")},
        {"another seed", 1, "seed 46"},
    };
    for (const Edit& edit : edits) {
        std::vector<std::string> changed = lines;
        changed[edit.line] = edit.becomes;
        const std::size_t at = firstCheckFrom(changed, edit.line);
        const std::string where = "line " + std::to_string(at) + ": ";
        const auto run = runScript(joined(changed));
        EXPECT_EQ(run.status, ScriptRunner::kExitMismatch) << edit.what;
        EXPECT_EQ(run.err, where + "the game no longer matches the recording here\n") << edit.what;
        std::istringstream recording(joined(changed));
        try {
            checkRecording(recording);
            ADD_FAILURE() << edit.what << ": taken";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.fault(), ScriptError::Fault::Mismatch) << edit.what;
            EXPECT_EQ(error.line(), at) << edit.what;
        }
    }
    std::vector<std::string> unchecked;
    for (const std::string& line : lines)
        if (line.rfind("check ", 0) != 0) unchecked.push_back(line);
    const auto plain = runScript(joined(unchecked) + "dump\n");
    const auto checked = runScript(joined(lines) + "dump\n");
    EXPECT_EQ(plain.status, ScriptRunner::kExitDone) << plain.err;
    EXPECT_EQ(plain.out, checked.out);
}

// A check is eight lower-case hexadecimal digits; anything else is a bad line, not a mismatch.
TEST(ScriptStateCheck, ACheckThatDoesNotReadIsABadLine) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"check", "wrong number of words: expected 'check HASH'"},
        {"check 1234567", "bad check '1234567': expected 8 hex digits"},
        {"check 123456789", "bad check '123456789': expected 8 hex digits"},
        {"check 1234567G", "bad check '1234567G': expected 8 hex digits"},
        {"check 1234567A", "bad check '1234567A': expected 8 hex digits"},
        {"check 12345678 9", "wrong number of words: expected 'check HASH'"},
    };
    for (const auto& c : cases) {
        const auto run = runScript(std::string("seed 1\n") + c.line + "\n");
        EXPECT_EQ(run.status, ScriptRunner::kExitBadScript) << c.line;
        EXPECT_EQ(run.err, std::string("line 2: ") + c.message + "\n") << c.line;
    }
    const Command command = parseCommand(ScriptLine("check 0a1b2c3d"));
    EXPECT_EQ(formatCommand(command), "check 0a1b2c3d");
    EXPECT_EQ(std::get<Check>(command).digest, 0x0a1b2c3dU);
}

} // namespace
} // namespace zeltor::script
