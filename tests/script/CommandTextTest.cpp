#include "script/CommandText.h"
#include "game/Game.h"
#include "script/Apply.h"
#include "script/ScriptLine.h"
#include "script/StateDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltor::script {
namespace {

Command parsed(const std::string& text) {
    return parseCommand(ScriptLine(text));
}

// The state after `command` on a game that has started and run a little.
std::string stateAfter(const Command& command) {
    Game game(RandomSource(7));
    for (const char* text : {"click start", "advance 100", "keydown 37"})
        script::apply(game, parsed(text));
    script::apply(game, command);
    return dumpState(game.form, game.timers, game.random);
}

struct Written {
    std::string line; // as a script may have it
    std::string text; // as formatCommand writes it
};

// Every kind of command is written back as a line that reads to the same command: the same
// text again, and the same outcome on a game. Values are written in their shortest form.
TEST(ScriptCommandText, WritesEveryCommandBackAsALineThatReadsTheSame) {
    const std::vector<Written> cases = {
        {"keydown 37", "keydown 37"},
        {"keyup   -32768  # a comment", "keyup -32768"},
        {"click start", "click start"},
        {"click close", "click close"},
        {"unload", "unload"},
        {"fire tmrWipeEnemyBom", "fire tmrWipeEnemyBom"},
        {"advance 15.625", "advance 15.625"},
        {"advance 16.500", "advance 16.5"},
        {"advance 0", "advance 0"},
        {"stall 0.001", "stall 0.001"},
        {"rand 0.1 0.99999994 0", "rand 0.1 0.99999994 0"},
        {"rand 0.100000001", "rand 0.1"},
        {"seed 18446744073709551615", "seed 18446744073709551615"},
        {"set Score 32767", "set Score 32767"},
        {"set EnemyFlag(4) true", "set EnemyFlag(4) true"},
        {"set imgEnemy(2).Left 1325.5", "set imgEnemy(2).Left 1325.5"},
        {"set txtScore.Text  two  words ", "set txtScore.Text two  words"},
        {"set tmrMoveEnemy.Interval 65535", "set tmrMoveEnemy.Interval 65535"},
        {"dump", "dump"},
    };
    for (const Written& c : cases) {
        const Command command = parsed(c.line);
        const std::string text = formatCommand(command);
        EXPECT_EQ(text, c.text) << c.line;
        const Command again = parsed(text);
        EXPECT_EQ(formatCommand(again), text) << c.line;
        EXPECT_EQ(stateAfter(again), stateAfter(command)) << c.line;
    }
}

} // namespace
} // namespace zeltor::script
