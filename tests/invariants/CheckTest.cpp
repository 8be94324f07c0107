// The invariant check itself: it passes every state the rules reach and names each broken one.
#include "Invariants.h"

#include "game/Game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zeltor::invariants {
namespace {

struct CheckCase {
    const char* name;
    std::function<void(frmZeltor&)> setUp; // applied to a window in a running game
    const char* subject;                   // the first word of the report, or "" for none
};

class InvariantsCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    // Each case starts from a game already in play, so setUp only has to make its own change.
    InvariantsCheck() { form.cmdStart_Click(); }

    // Must stay declared before form, which binds to this object's window; members are initialised
    // in declaration order.
    Game game;
    frmZeltor& form = game.form;
};

// Sets the flag and shows the sprite together, because a flag without its sprite is a broken state
// of its own. Cases that use this helper therefore differ only in the enemy's position.
void liveEnemy(frmZeltor& form, std::int16_t slot, float left, float top) {
    form.variables().EnemyFlag(slot) = true;
    form.imgEnemy(slot).Visible = true;
    form.imgEnemy(slot).Left = left;
    form.imgEnemy(slot).Top = top;
}

// States the rules can reach pass; each kind of broken state is reported by its subject.
TEST_P(InvariantsCheck, ReportsTheBrokenInvariant) {
    GetParam().setUp(form);
    const auto broken = findBrokenInvariant(form);
    const std::string expected = GetParam().subject;
    if (expected.empty()) {
        EXPECT_FALSE(broken) << *broken;
    } else {
        ASSERT_TRUE(broken);
        // Compares the text before the first space. If the report has no space, find gives npos
        // and the whole text is compared.
        EXPECT_EQ(broken->substr(0, broken->find(' ')), expected) << *broken;
    }
}

// Texts are built, then moved in: GCC 12 at -O3 warns of a false overlap when a literal is
// assigned to a string.
const CheckCase kCases[] = {
    {"FreshGame", [](frmZeltor&) {}, ""},
    {"StoppedAfterLoad", [](frmZeltor& f) { f.variables().GameoverFlag = true; }, ""},
    {"CrashUnderWay",
     [](frmZeltor& f) {
         f.variables().CrushFlag = true;
         f.tmrCrushAndGameover.Enabled = true;
     },
     ""},
    {"EnemiesAtTheEdges",
     [](frmZeltor& f) {
         // These two enemies mark positions that must pass. A Left of 5299 is accepted here, while
         // EnemyPastTheRightEdge expects 5300 to be reported.
         liveEnemy(f, 0, 0, 0);
         liveEnemy(f, 4, 5299, 5000);
     },
     ""},
    {"ShipInTheCorners",
     [](frmZeltor& f) {
         f.imgShip.Left = 80;
         f.imgShip.Top = 40;
     },
     ""},
    {"ShipInTheFarCorner",
     [](frmZeltor& f) {
         // Left may be 5280 but Top may not: ShipOnTheLowerBound expects that same value to be
         // reported for Top.
         f.imgShip.Left = 5280;
         f.imgShip.Top = 5240;
     },
     ""},
    {"ScoreAtTheLimit",
     [](frmZeltor& f) {
         // The score and its box change together, since a box that lags behind the score is
         // reported as txtScore.
         f.variables().Score = 32700;
         f.txtScore.Text = std::string("32700");
         f.txtHiscore.Text = std::string("32700");
         f.tmrMoveEnemy.Interval = 5;
     },
     ""},
    {"NoShipWhilePlaying",
     [](frmZeltor& f) {
         // The box is updated too, so the count of zero is the fault under test and not a stale
         // box, which StaleShipsBox covers.
         f.variables().Shipleft = 0;
         f.txtShipleft.Text = std::string("0");
     },
     "Shipleft"},
    {"CrushWhileStopped",
     [](frmZeltor& f) {
         // CrushFlag alone is legal during play, as CrashUnderWay shows; it is the stopped game
         // that makes it broken.
         f.variables().GameoverFlag = true;
         f.variables().CrushFlag = true;
     },
     "CrushFlag"},
    {"CrashTimerWhilePlaying", [](frmZeltor& f) { f.tmrCrushAndGameover.Enabled = true; },
     "tmrCrushAndGameover"},
    {"NegativeShipsWhileStopped",
     [](frmZeltor& f) {
         // The game is stopped first, so this case tests the negative count itself and not the
         // rule that a running game needs a ship.
         f.variables().GameoverFlag = true;
         f.variables().Shipleft = -1;
         f.txtShipleft.Text = std::string("-1");
     },
     "Shipleft"},
    {"ShipStepOfOneHundred", [](frmZeltor& f) { f.variables().ShipDY = 100; }, "ShipDY"},
    {"EnemyStepOfFourHundred", [](frmZeltor& f) { f.variables().EnemyDX(3) = -400; }, "EnemyDX(3)"},
    {"EnemyFlagWithoutItsSprite", [](frmZeltor& f) { f.variables().EnemyFlag(2) = true; },
     "EnemyFlag(2)"},
    {"EnemyPastTheRightEdge", [](frmZeltor& f) { liveEnemy(f, 1, 5300, 200); }, "imgEnemy(1).Left"},
    {"EnemyAtAFraction", [](frmZeltor& f) { liveEnemy(f, 1, 100.5f, 200); }, "imgEnemy(1).Left"},
    {"EnemyOffItsRows", [](frmZeltor& f) { liveEnemy(f, 0, 100, 360); }, "imgEnemy(0).Top"},
    {"EnemyBelowTheLastRow", [](frmZeltor& f) { liveEnemy(f, 0, 100, 5200); }, "imgEnemy(0).Top"},
    {"ShipOnTheLeftBound", [](frmZeltor& f) { f.imgShip.Left = 10; }, "imgShip.Left"},
    {"ShipOffItsColumns", [](frmZeltor& f) { f.imgShip.Left = 2760; }, "imgShip.Left"},
    {"ShipOnTheLowerBound", [](frmZeltor& f) { f.imgShip.Top = 5280; }, "imgShip.Top"},
    {"BeemFlagWithoutTheBeam", [](frmZeltor& f) { f.variables().BeemFlag = true; }, "BeemFlag"},
    {"ScoreOffItsSteps",
     [](frmZeltor& f) {
         // The box matches the score, so only the value is wrong. StaleScoreBox uses 100, an
         // accepted score, to get the opposite: a good value with a box that does not match.
         f.variables().Score = 150;
         f.txtScore.Text = std::string("150");
     },
     "Score"},
    {"ScorePastTheLimit",
     [](frmZeltor& f) {
         // The limit itself, 32700, passes in ScoreAtTheLimit.
         f.variables().Score = 32750;
         f.txtScore.Text = std::string("32750");
     },
     "Score"},
    {"StaleScoreBox", [](frmZeltor& f) { f.variables().Score = 100; }, "txtScore"},
    {"StaleShipsBox", [](frmZeltor& f) { f.variables().Shipleft = 2; }, "txtShipleft"},
    {"HighScoreNotAScore", [](frmZeltor& f) { f.txtHiscore.Text = std::string("250"); },
     "txtHiscore"},
    {"PaceOfFifteen", [](frmZeltor& f) { f.tmrMoveEnemy.Interval = 15; }, "tmrMoveEnemy.Interval"},
};

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(, InvariantsCheck, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zeltor::invariants
