#include "ScriptRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltor::script {
namespace {

using testing::runScript;

struct OddScript {
    std::string script;
    std::vector<std::string> inDump; // members the last dump must show
};

// Values the game itself never produces still leave the rules sound: the run ends normally and
// the state is what the rules make of them, with no wrap-around and no crash.
TEST(ScriptRobustness, OddValuesLeaveTheRulesSound) {
    const std::vector<OddScript> cases = {
        // One ship fewer than -32768 does not fit 16 bits: the count stays, no game over.
        {"click start\nset Shipleft -32768\nset CrushFlag true\nfire tmrCrushAndGameover\ndump",
         {R"("Shipleft":-32768,)", R"("GameoverFlag":false,)", R"("CrushFlag":false,)",
          R"("txtShipleft":{"Text":"-32768"})"}},
        // A high-score box that holds no number counts as no high score at START.
        {"set Hiscore 7\nset txtHiscore.Text not a number\nclick start\ndump",
         {R"("Hiscore":0,)", R"("GameoverFlag":false,)",
          R"("txtHiscore":{"Text":"not a number"})"}},
        {"set txtHiscore.Text 99999\nclick start\ndump", {R"("Hiscore":0,)"}},
        {"set txtHiscore.Text\nclick start\ndump", {R"("Hiscore":0,)"}},
        // A hit at the largest score cannot add 100: the score stays.
        {"click start\nset Score 32767\nset EnemyFlag(0) true\nset imgEnemy(0).Left 2880\n"
         "set imgEnemy(0).Top 4000\nset BeemFlag true\nset imgBeem.Left 3180\n"
         "set imgBeem.Top 4000\nrand 0.5 0.5\nfire tmrMoveEnemy\ndump",
         {R"("Score":32767,)", R"("txtScore":{"Text":"32767"})", R"("BeemFlag":false,)"}},
        // The largest float as a place, and the largest steps: every sum stays finite.
        {"click start\nset imgShip.Left 3.4028235e38\nkeydown 32\nfire tmrMoveShipAndBeem\ndump",
         {R"("imgBeem":{"Left":3.4028235e+38,"Top":4790,"Visible":true})"}},
        {"click start\nset EnemyFlag(2) true\nset EnemyDX(2) -32768\nset EnemyDY(2) 32767\n"
         "set imgEnemy(2).Left 36000\nset imgEnemy(2).Top 100\nrand 0.5 0.5\nfire tmrMoveEnemy\n"
         "dump",
         {R"({"Left":3232,"Top":100,"Visible":false})"}},
        // Any 16-bit key code is taken and ignored unless it is one of the game's keys.
        {"click start\nkeydown -32768\nkeyup 32767\nkeydown 0\ndump", {R"("ShipDX":0,)"}},
        // The longest advance with every timer off just moves the clock, to a whole day.
        {"set tmrMoveShipAndBeem.Enabled false\nset tmrMoveEnemy.Enabled false\n"
         "advance 86400000\ndump",
         {R"({"time":86400000,"draws":0,)"}},
        // The crash event while no game runs: one ship fewer, still stopped.
        {"fire tmrCrushAndGameover\ndump", {R"("Shipleft":2,)", R"("GameoverFlag":true,)"}},
    };
    for (const OddScript& c : cases) {
        const auto run = runScript(c.script);
        EXPECT_EQ(run.status, 0) << c.script << "\n" << run.err;
        for (const std::string& member : c.inDump)
            EXPECT_NE(run.lastDump().find(member), std::string::npos)
                << c.script << "\nwants " << member << "\n"
                << run.out;
    }
}

} // namespace
} // namespace zeltor::script
