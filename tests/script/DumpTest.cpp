/*
 * Checks that script lines which set a member reach that member of the form, and that the state
 * dump reports it under the same name. Each case plays its text on a new Game, then looks at the
 * form directly and searches the dump for a fragment. A second test checks how the dump prints the
 * clock after long advances.
 */
#include "Play.h"
#include "script/StateDump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zeltor::script {
namespace {

using testing::play;

// One line to play and the two independent views of its effect. Reading the member straight from
// the form matters: if set and dump shared the same mix-up of names, the dump alone would still
// look right.
struct SetCase {
    std::string line;
    std::function<bool(const frmZeltor&)> written; // the member itself holds the value
    std::string inDump;                            // and the dump shows it under its name
};

// Each name that set takes reaches its own variable or property, and the dump shows that member
// under the same name: a name wired to the wrong member fails one of the two checks.
TEST(ScriptDump, SetAndDumpReachTheNamedMember) {
    using F = const frmZeltor&;
    // The fragments carry enough context to pin the place. Whole arrays show the slot, as in
    // [200,0,0,0,0] for EnemyDX(0), and the imgEnemy(3) fragment runs on into the next sprite's
    // Left. A closing comma or brace keeps 1 from matching the start of 10. Neighbouring values
    // such as "Top":5040 are the form's starting ones, so a changed start layout changes these
    // texts too. In the txtScore case the line holds a real tab, while the raw string expects the
    // two characters \t, the dump's escape.
    const std::vector<SetCase> cases = {
        {"set Hiscore -5", [](F f) { return f.variables().Hiscore == -5; }, R"("Hiscore":-5,)"},
        {"set Score 32700", [](F f) { return f.variables().Score == 32700; }, R"("Score":32700,)"},
        {"set Shipleft 1", [](F f) { return f.variables().Shipleft == 1; }, R"("Shipleft":1,)"},
        {"set ShipDX -200", [](F f) { return f.variables().ShipDX == -200; }, R"("ShipDX":-200,)"},
        {"set ShipDY 200", [](F f) { return f.variables().ShipDY == 200; }, R"("ShipDY":200,)"},
        {"set EnemyDX(0) 200", [](F f) { return f.variables().EnemyDX(0) == 200; },
         R"("EnemyDX":[200,0,0,0,0],)"},
        {"set EnemyDY(4) -200", [](F f) { return f.variables().EnemyDY(4) == -200; },
         R"("EnemyDY":[0,0,0,0,-200],)"},
        {"set BeemFlag true", [](F f) { return f.variables().BeemFlag; }, R"("BeemFlag":true,)"},
        {"set EnemyFlag(1) true", [](F f) { return f.variables().EnemyFlag(1); },
         R"("EnemyFlag":[false,true,false,false,false],)"},
        {"set GameoverFlag false", [](F f) { return !f.variables().GameoverFlag; },
         R"("GameoverFlag":false,)"},
        {"set CrushFlag true", [](F f) { return f.variables().CrushFlag; }, R"("CrushFlag":true,)"},
        {"set imgShip.Left 10.5", [](F f) { return f.imgShip.Left == 10.5f; },
         R"("imgShip":{"Left":10.5,"Top":5040,"Visible":true})"},
        {"set imgBeem.Top -250", [](F f) { return f.imgBeem.Top == -250.0f; },
         R"("imgBeem":{"Left":3120,"Top":-250,"Visible":false})"},
        {"set imgShipBom.Visible true", [](F f) { return f.imgShipBom.Visible; },
         R"("imgShipBom":{"Left":3840,"Top":5040,"Visible":true})"},
        {"set imgEnemyBom.Left 0", [](F f) { return f.imgEnemyBom.Left == 0.0f; },
         R"("imgEnemyBom":{"Left":0,"Top":1440,"Visible":false})"},
        {"set imgEnemy(3).Top 12.5", [](F f) { return f.imgEnemy(3).Top == 12.5f; },
         R"({"Left":4200,"Top":12.5,"Visible":false},{"Left":840,)"},
        {"set lblGameover.Visible true", [](F f) { return f.lblGameover.Visible; },
         R"("lblGameover":{"Visible":true})"},
        {"set txtHiscore.Text 1200", [](F f) { return f.txtHiscore.Text == "1200"; },
         R"("txtHiscore":{"Text":"1200"})"},
        {"set txtScore.Text a\tb \"c\"  # note",
         [](F f) { return f.txtScore.Text == "a\tb \"c\""; },
         R"("txtScore":{"Text":"a\tb \"c\""})"},
        {"set txtShipleft.Text", [](F f) { return f.txtShipleft.Text.empty(); },
         R"("txtShipleft":{"Text":""})"},
        {"set tmrMoveShipAndBeem.Enabled false", [](F f) { return !f.tmrMoveShipAndBeem.Enabled; },
         R"("tmrMoveShipAndBeem":{"Enabled":false,)"},
        {"set tmrMoveEnemy.Interval 65535", [](F f) { return f.tmrMoveEnemy.Interval == 65535; },
         R"("tmrMoveEnemy":{"Enabled":true,"Interval":65535})"},
        {"set tmrWipeEnemyBom.Enabled true", [](F f) { return f.tmrWipeEnemyBom.Enabled == true; },
         R"("tmrWipeEnemyBom":{"Enabled":true,"Interval":100})"},
        {"set tmrCrushAndGameover.Interval 1",
         [](F f) { return f.tmrCrushAndGameover.Interval == 1; },
         R"("tmrCrushAndGameover":{"Enabled":false,"Interval":1})"},
    };
    for (const SetCase& c : cases) {
        // A new game for each case, since the fragments also show members that must still have
        // their starting values.
        Game game;
        play(game, c.line);
        EXPECT_TRUE(c.written(game.form)) << c.line;
        EXPECT_NE(dumpState(game.form, game.timers, game.random).find(c.inDump), std::string::npos)
            << c.line << "\n"
            << dumpState(game.form, game.timers, game.random);
    }
}

// The clock prints as the whole number of milliseconds it is, also at round values where the
// shortest form of a float would be an exponent.
TEST(ScriptDump, PrintsTheTimeWhole) {
    // Kept as text because the same digits serve as the command's argument and as the expected
    // output.
    for (const std::string advance : {"600000", "1000000", "86400000"}) {
        Game game;
        // With both move timers off, their ticks do not have to be played through the advance,
        // which in the last case is a whole day of 86400000 ms.
        play(game, "set tmrMoveShipAndBeem.Enabled false\nset tmrMoveEnemy.Enabled false\n"
                   "advance " +
                       advance);
        // The comma after the number rules out extra digits or a fraction, and matching from the
        // start of the dump ties the number to the leading time field. A shortest-form float would
        // give 1e+06 for 1000000 and fail here.
        EXPECT_TRUE(dumpState(game.form, game.timers, game.random)
                        .starts_with(R"({"time":)" + advance + ","))
            << dumpState(game.form, game.timers, game.random);
    }
}

} // namespace
} // namespace zeltor::script
