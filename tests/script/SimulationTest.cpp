#include "Play.h"
#include "ScriptRun.h"

#include <gtest/gtest.h>

#include <string>

namespace zeltor::script {
namespace {

using testing::play;
using testing::runScript;

// The window is created from its stored description and loaded at time 0: stopped, ship at its
// start place, the two moving timers counting from 0 and the one-shot timers off.
TEST(ScriptSimulation, StartsLoadedAtTimeZero) {
    const Game game;
    const frmZeltor& form = game.form;
    EXPECT_EQ(game.timers.now(), 0);
    EXPECT_EQ(form.state(), GameState::Stopped);
    EXPECT_EQ(form.imgShip.Left, 2880.0f);
    EXPECT_EQ(form.txtShipleft.Text, "3");
    EXPECT_EQ(game.timers.dueOf(form.tmrMoveShipAndBeem.id()), 15'625);
    EXPECT_EQ(game.timers.dueOf(form.tmrMoveEnemy.id()), 30'000);
    EXPECT_FALSE(form.tmrWipeEnemyBom.Enabled);
    EXPECT_FALSE(form.tmrCrushAndGameover.Enabled);
    EXPECT_EQ(game.random.served(), 0u);
}

// advance raises each due event at its own instant: the ship's 1 ms timer runs every 15.625 ms.
TEST(ScriptSimulation, AdvanceRaisesEachEventAtItsInstant) {
    Game game;
    const Image& ship = game.form.imgShip;
    play(game, "click start\nkeydown 39\nadvance 15");
    EXPECT_EQ(ship.Left, 2880.0f);
    play(game, "advance 1"); // the tick at 15.625
    EXPECT_EQ(ship.Left, 3080.0f);
    play(game, "advance 15"); // 31 ms: the next tick is due at 31.25
    EXPECT_EQ(ship.Left, 3080.0f);
    play(game, "advance 1");
    EXPECT_EQ(ship.Left, 3280.0f);
    EXPECT_EQ(game.timers.now(), 32'000);
}

// While no game runs the ticks sleep, but a stall moves their rhythm as it moves a running
// timer's: the ship tick, due at 1046.875 ms, counts from the stall's end at 1050.5 ms, so
// the first tick of the game comes at 1066.125 ms and not at 1062.5 ms.
TEST(SimSimulation, AStallMovesTheSleepingTicksAsItMovesRunningOnes) {
    Game game;
    const Image& ship = game.form.imgShip;
    play(game, "advance 50\nstall 1000.5\nclick start\nkeydown 37\nadvance 12.5");
    EXPECT_EQ(ship.Left, 2880.0f);
    play(game, "advance 3.124");
    EXPECT_EQ(ship.Left, 2880.0f);
    play(game, "advance 0.001");
    EXPECT_EQ(ship.Left, 2680.0f);
}

// A new Interval written by a handler during an advance restarts that countdown at once: the
// pace of 20 ms set by the enemy tick at 30 ms brings the next tick at 50 ms, not at 60 ms.
TEST(ScriptSimulation, AnIntervalChangeDuringAnAdvanceTakesEffectAtOnce) {
    Game game;
    play(game, "click start\nset Score 600\nrand 0.5 0.5 0.5\nadvance 55");
    EXPECT_EQ(game.form.tmrMoveEnemy.Interval, 20);
    EXPECT_EQ(game.random.served(), 2u); // one arrival draw at 30 ms and one at 50 ms
    play(game, "advance 15");
    EXPECT_EQ(game.random.served(), 3u); // and at 70 ms
}

// set writes a timer through the timer service: enabling an enabled timer keeps its countdown,
// a new Interval restarts it, and the same Interval again changes nothing.
TEST(ScriptSimulation, SetGoesThroughTheTimerService) {
    Game game;
    const frmZeltor& form = game.form;
    play(game, "set imgEnemyBom.Visible true\nadvance 10\nset tmrWipeEnemyBom.Enabled true\n"
               "advance 50\nset tmrWipeEnemyBom.Enabled true\nadvance 49");
    EXPECT_TRUE(form.imgEnemyBom.Visible);
    play(game, "advance 1"); // 100 ms after the first enabling
    EXPECT_FALSE(form.imgEnemyBom.Visible);
    EXPECT_FALSE(form.tmrWipeEnemyBom.Enabled);

    play(game, "set tmrMoveEnemy.Interval 100");
    EXPECT_EQ(game.timers.dueOf(form.tmrMoveEnemy.id()), 210'000);
    play(game, "advance 20\nset tmrMoveEnemy.Interval 100");
    EXPECT_EQ(game.timers.dueOf(form.tmrMoveEnemy.id()), 210'000);
}

// fire raises the event once, now, enabled or not, and leaves the countdown alone.
TEST(ScriptSimulation, FireRaisesTheEventWithoutTouchingTheCountdown) {
    Game game;
    const frmZeltor& form = game.form;
    play(game, "click start\nkeydown 39\nadvance 5\nfire tmrMoveShipAndBeem");
    EXPECT_EQ(form.imgShip.Left, 3080.0f);
    EXPECT_EQ(game.timers.dueOf(form.tmrMoveShipAndBeem.id()), 15'625);

    play(game, "set imgEnemyBom.Visible true\nfire tmrWipeEnemyBom");
    EXPECT_FALSE(form.imgEnemyBom.Visible);
    EXPECT_FALSE(form.tmrWipeEnemyBom.Enabled);
    EXPECT_EQ(game.timers.now(), 5'000);
}

// Scripted draws are served first and in order, whatever the seed; then the seeded generator
// serves, the same seed giving the same game and another seed another game.
TEST(ScriptSimulation, ScriptedDrawsComeFirstThenTheSeededGenerator) {
    const std::string arrival = "rand 0.01 0.25 0.5\nclick start\nadvance 30\ndump\n";
    const std::string later = "advance 6000\ndump\n";
    const auto one = runScript("seed 1\n" + arrival + later);
    const auto again = runScript("seed 1\n" + arrival + later);
    const auto two = runScript("seed 2\n" + arrival + later);
    ASSERT_EQ(one.dumps().size(), 2u);
    ASSERT_EQ(two.dumps().size(), 2u);
    EXPECT_EQ(one.dumps()[0], two.dumps()[0]);
    EXPECT_NE(one.dumps()[0].find(R"("imgEnemy":[{"Left":1325,"Top":0,"Visible":true})"),
              std::string::npos);
    EXPECT_EQ(one.out, again.out);
    EXPECT_NE(one.dumps()[1], two.dumps()[1]);
    // Without a seed the generator starts from a fixed one, so a run is reproducible.
    EXPECT_EQ(runScript(arrival + later).out, runScript(arrival + later).out);
}

} // namespace
} // namespace zeltor::script
