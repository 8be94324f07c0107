#include "ScriptRun.h"
#include "script/ScriptLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltor::script {
namespace {

using testing::runScript;

struct BadScript {
    std::string script;
    std::string err;         // all of standard error
    std::size_t dumpsBefore; // dumps printed before the bad line, which stay
};

// Every kind of bad input stops the run with exit status 2 and "line N: what is wrong"; the
// dumps before it stay on standard output and nothing after it runs.
TEST(ScriptScriptRunner, StopsAtTheFirstBadLine) {
    const std::vector<BadScript> cases = {
        // Unknown commands and names.
        {"dump\nfly 3\ndump\n", "line 2: unknown command 'fly'\n", 1},
        {"DUMP\n", "line 1: unknown command 'DUMP'\n", 0},
        {"dump\nset Lives 3\ndump\n", "line 2: unknown name 'Lives'\n", 1},
        {"set imgShip.Width 600\n", "line 1: unknown name 'imgShip.Width'\n", 0},
        {"set Score(1) 5\n", "line 1: unknown name 'Score(1)'\n", 0},
        {"set imgShip(0).Left 5\n", "line 1: unknown name 'imgShip(0).Left'\n", 0},
        {"set imgEnemy(2) 5\n", "line 1: unknown name 'imgEnemy(2)'\n", 0},
        {"set lblGameover.Caption WON\n", "line 1: unknown name 'lblGameover.Caption'\n", 0},
        {"set imgEnemy.Left 5\n", "line 1: imgEnemy needs an index 0 to 4: imgEnemy(0)\n", 0},
        {"set EnemyFlag true\n", "line 1: EnemyFlag needs an index 0 to 4: EnemyFlag(0)\n", 0},
        {"fire tmrMoveShip\n", "line 1: unknown timer 'tmrMoveShip'\n", 0},
        {"click pause\n", "line 1: unknown button 'pause': expected start or close\n", 0},
        // A wrong number of words.
        {"advance\n", "line 1: wrong number of words: expected 'advance MS'\n", 0},
        {"advance 1 2\n", "line 1: wrong number of words: expected 'advance MS'\n", 0},
        {"dump now\n", "line 1: wrong number of words: expected 'dump'\n", 0},
        {"keydown 37 38\n", "line 1: wrong number of words: expected 'keydown CODE'\n", 0},
        {"keyup\n", "line 1: wrong number of words: expected 'keyup CODE'\n", 0},
        {"click\n", "line 1: wrong number of words: expected 'click start|close'\n", 0},
        {"fire\n", "line 1: wrong number of words: expected 'fire TIMER'\n", 0},
        {"rand\n", "line 1: wrong number of words: expected 'rand R...'\n", 0},
        {"seed 1 2\n", "line 1: wrong number of words: expected 'seed N'\n", 0},
        {"set\n", "line 1: wrong number of words: expected 'set NAME VALUE'\n", 0},
        {"set Score\n", "line 1: wrong number of words: expected 'set NAME VALUE'\n", 0},
        {"set BeemFlag true false\n", "line 1: wrong number of words: expected 'set NAME VALUE'\n",
         0},
        // A value that does not read, or is out of range: one row for each reader, which
        // ValueTextTest tries word by word; the names in the message are the command's.
        {"advance soon\n", "line 1: 'soon' is not a number of milliseconds\n", 0},
        {"set imgShip.Left far\n", "line 1: 'far' is not a number\n", 0},
        {"rand 0.5 1.0\n", "line 1: draw 1.0 is outside [0, 1) as a single-precision value\n", 0},
        {"set CrushFlag yes\n", "line 1: 'yes' is not true or false\n", 0},
        {"seed x\n", "line 1: 'x' is not a whole number\n", 0},
        {"keydown 65536\n", "line 1: key code 65536 is outside -32768 to 32767\n", 0},
        {"set EnemyDX(0) -32769\n", "line 1: EnemyDX(0) -32769 is outside -32768 to 32767\n", 0},
        {"set EnemyFlag(5) true\n", "line 1: index 5 is outside 0 to 4\n", 0},
        {"set tmrMoveEnemy.Interval 0\n", "line 1: Interval 0 is outside 1 to 65535\n", 0},
        {"set txtScore.Text \xff\n", "line 1: the text is not valid UTF-8\n", 0},
        // An advance goes no further than a day; the clock no further than a thousand days, in
        // advances or stalls.
        {"advance 86400001\n", "line 1: advance 86400001 is longer than a day, 86400000 ms\n", 0},
        {"advance 86400000\ndump\nadvance 86400000.001\n",
         "line 3: advance 86400000.001 is longer than a day, 86400000 ms\n", 1},
        {"advance 9223372036854775.808\n", "line 1: advance 9223372036854775.808 is too long\n", 0},
        {"stall 86399999999.999\ndump\nadvance 0.001\ndump\nadvance 0.001\n",
         "line 5: advance 0.001 takes the clock past 86400000000 ms\n", 2},
        {"stall 86400000000.001\n",
         "line 1: stall 86400000000.001 takes the clock past 86400000000 ms\n", 0},
        {"advance 1000000000000000000000\n", "line 1: advance 1000000000000000000000 is too long\n",
         0},
        // A word that is not printable ASCII shows escaped, whole: a NUL does not cut the message
        // and nothing invisible makes a wrong word look right.
        {std::string("click\0start\n", 12), "line 1: unknown command 'click\\x00start'\n", 0},
        {"\xef\xbb\xbf"
         "dump\n",
         "line 1: unknown command '\\ufeffdump'\n", 0},
        {"click\xc2\xa0start\n", "line 1: unknown command 'click\\u00a0start'\n", 0},
        {"\x1b[32mdump\x1b[0m\n", "line 1: unknown command '\\x1b[32mdump\\x1b[0m'\n", 0},
        {"dump\x7f\x01\n", "line 1: unknown command 'dump\\x7f\\x01'\n", 0},
        {"set Sc\xd0\xbere 5\n", "line 1: unknown name 'Sc\\u043ere'\n", 0},
        {"fire tmr\xf0\x9f\x98\x80\n", "line 1: unknown timer 'tmr\\U0001f600'\n", 0},
        {"click st\xff"
         "art\xe2\x82\n",
         "line 1: unknown button 'st\\xffart\\xe2\\x82': expected start or close\n", 0},
        {"advance 5\\x00\n", "line 1: '5\\\\x00' is not a number of milliseconds\n", 0},
        {"set BeemFlag it's\n", "line 1: 'it\\'s' is not true or false\n", 0},
        // A line longer than 1 MiB is refused before any more of it is read; one of 1 MiB is fine.
        {"dump\n" + std::string(kLongestLine + 1, '#') + "\ndump\n", "line 2: line too long\n", 1},
        {"dump\n" + std::string(kLongestLine + 1, '\0'), "line 2: line too long\n", 1},
        {"#" + std::string(kLongestLine - 1, ' ') + "\nfly\n", "line 2: unknown command 'fly'\n",
         0},
        {"dump" + std::string(kLongestLine - 4, ' ') + "\nfly\n", "line 2: unknown command 'fly'\n",
         1},
        // Blank and comment lines count in the numbering.
        {"\n# a comment\n   \ndump\nfly\n", "line 5: unknown command 'fly'\n", 1},
    };
    for (const BadScript& c : cases) {
        const auto run = runScript(c.script);
        EXPECT_EQ(run.status, ScriptRunner::kExitBadScript) << c.script;
        EXPECT_EQ(run.err, c.err) << c.script;
        EXPECT_EQ(run.dumps().size(), c.dumpsBefore) << c.script;
    }
}

// A line reads whole at any length up to 1 MiB, also where its end falls at or next to a
// multiple of the runner's read size, and also as the last line without a line end.
TEST(ScriptScriptRunner, ReadsLongLinesWhole) {
    const std::string set = "set txtScore.Text ";
    for (const std::size_t length :
         {std::size_t{4094}, std::size_t{4095}, std::size_t{4096}, std::size_t{8190},
          std::size_t{8191}, std::size_t{8192}, kLongestLine}) {
        const std::string text(length - set.size(), 'x');
        const std::string inDump = R"("txtScore":{"Text":")" + text + R"("})";
        const auto run = runScript(set + text + "\ndump\n");
        EXPECT_EQ(run.status, ScriptRunner::kExitDone) << length << run.err;
        EXPECT_NE(run.lastDump().find(inDump), std::string::npos) << length;
        // Its last word is read: the line was not cut short.
        const auto last = runScript("set Score" + std::string(length - 10, ' ') + "x");
        EXPECT_EQ(last.err, "line 1: 'x' is not a whole number\n") << length;
    }
}

// After CLOSE, or the frame's close (unload), the window is gone: the run ends with status 0
// and reads no further line, not even a bad one.
TEST(ScriptScriptRunner, EndsAtClose) {
    for (const std::string close : {"click close", "unload"}) {
        const auto run = runScript("dump\n" + close + "\nfly\ndump\n");
        EXPECT_EQ(run.status, ScriptRunner::kExitDone) << close;
        EXPECT_TRUE(run.err.empty()) << close;
        EXPECT_EQ(run.dumps().size(), 1u) << close;
    }
    EXPECT_EQ(runScript("unload 1\n").err, "line 1: wrong number of words: expected 'unload'\n");
}

// The end of the script ends the run with status 0, also when its last line has no newline.
TEST(ScriptScriptRunner, EndsAtTheEndOfTheScript) {
    const auto run = runScript("advance 5\r\ndump");
    EXPECT_EQ(run.status, ScriptRunner::kExitDone);
    EXPECT_TRUE(run.err.empty());
    ASSERT_EQ(run.dumps().size(), 1u);
    EXPECT_TRUE(run.dumps()[0].starts_with(R"({"time":5,"draws":0,)"));
    EXPECT_EQ(runScript("").status, ScriptRunner::kExitDone);
}

// With a limit of its own (the fuzzer's), a step past it is refused before it runs, and the
// run stops there; steps up to it are fine.
TEST(ScriptScriptRunner, StopsBeforeAStepPastItsClockLimit) {
    const auto refused =
        runScript("click start\nkeydown 37\nadvance 600\ndump\nadvance 401\ndump\n", 1000);
    EXPECT_EQ(refused.status, ScriptRunner::kExitBadScript);
    EXPECT_EQ(refused.err, "line 5: advance 401 takes the clock past 1000 ms\n");
    ASSERT_EQ(refused.dumps().size(), 1u);
    const auto reached = runScript("advance 600\nstall 400\ndump\n", 1000);
    EXPECT_EQ(reached.status, ScriptRunner::kExitDone) << reached.err;
    EXPECT_TRUE(reached.lastDump().starts_with(R"({"time":1000,)")) << reached.out;
}

} // namespace
} // namespace zeltor::script
