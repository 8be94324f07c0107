// The two one-shot timers: the wipe of the enemy explosion and the end of a crash, with the
// game over and the high score.
#include "GameFixture.h"

#include <string>

namespace zeltor::test {
namespace {

class UnitBomAndCrushTimers : public GameFixture {
protected:
    // One enemy in slot 0, shot by the beam in the enemy tick called now.
    void shootEnemyAt(float left, float top) {
        placeEnemy(0, left, top);
        placeBeem(left + 300, top);
        script({0.5f, 0.9f});
        form.tmrMoveEnemy_Timer();
        ASSERT_TRUE(form.imgEnemyBom.Visible);
    }

    // The last moment of a crash: its event is due.
    void crashWith(std::int16_t shipsLeft) {
        vars().Shipleft = shipsLeft;
        form.txtShipleft.Text = std::to_string(shipsLeft);
        vars().CrushFlag = true;
        form.tmrCrushAndGameover.Enabled = true;
        form.tmrCrushAndGameover_Timer();
    }
};

// The explosion vanishes 100 ms after the first shot although a second shot moves it within
// those 100 ms, and the wipe fires once.
TEST_F(UnitBomAndCrushTimers, WipeComes100MsAfterTheFirstShot) {
    quietPeriodicTicks();
    startGame();
    const Micros firstShot = timers.now();
    shootEnemyAt(1000, 1000);
    advanceBy(60 * kMs);
    EXPECT_TRUE(form.imgEnemyBom.Visible);
    shootEnemyAt(3000, 2000);
    EXPECT_EQ(form.imgEnemyBom.Left, 3000.0f);
    EXPECT_EQ(form.imgEnemyBom.Top, 2000.0f);

    timers.advanceTo(firstShot + 100 * kMs - 1);
    EXPECT_TRUE(form.imgEnemyBom.Visible);
    timers.advanceTo(firstShot + 100 * kMs);
    EXPECT_FALSE(form.imgEnemyBom.Visible);
    EXPECT_FALSE(form.tmrWipeEnemyBom.Enabled);

    form.imgEnemyBom.Visible = true;
    advanceBy(500 * kMs);
    EXPECT_TRUE(form.imgEnemyBom.Visible);
}

enum class Reset { CrashEvent, GameOver, StartAfterLoss };

class UnitBomAndCrushTimersReset : public UnitBomAndCrushTimers,
                                   public ::testing::WithParamInterface<Reset> {};

// A field reset hides the explosion at once but does not cancel the wipe: it still fires later,
// in whatever state the game is then, and disables its timer.
TEST_P(UnitBomAndCrushTimersReset, ResetLeavesTheWipeCounting) {
    quietPeriodicTicks();
    startGame();
    const Micros shot = timers.now();
    shootEnemyAt(1000, 1000);
    advanceBy(50 * kMs);
    switch (GetParam()) {
    case Reset::CrashEvent:
        crashWith(3);
        break;
    case Reset::GameOver:
        crashWith(1);
        break;
    case Reset::StartAfterLoss:
        vars().GameoverFlag = true;
        form.cmdStart_Click();
        break;
    }
    EXPECT_FALSE(form.imgEnemyBom.Visible);
    EXPECT_TRUE(form.tmrWipeEnemyBom.Enabled);
    timers.advanceTo(shot + 100 * kMs);
    EXPECT_FALSE(form.tmrWipeEnemyBom.Enabled);
    EXPECT_FALSE(form.imgEnemyBom.Visible);
}

INSTANTIATE_TEST_SUITE_P(, UnitBomAndCrushTimersReset,
                         ::testing::Values(Reset::CrashEvent, Reset::GameOver,
                                           Reset::StartAfterLoss),
                         [](const auto& row) {
                             switch (row.param) {
                             case Reset::CrashEvent:
                                 return std::string("CrashEvent");
                             case Reset::GameOver:
                                 return std::string("GameOver");
                             case Reset::StartAfterLoss:
                                 return std::string("StartAfterLoss");
                             }
                             return std::string("Unknown");
                         });

struct CrashCase {
    std::int16_t shipsBefore;
    const char* shipleftText;
    bool gameOver;
};

class UnitBomAndCrushTimersCrash : public UnitBomAndCrushTimers,
                                   public ::testing::WithParamInterface<CrashCase> {};

// The crash event takes one ship and resets the field while the score stays; the last ship's
// loss shows "GAME OVER" and stops the game, so nothing moves after it.
TEST_P(UnitBomAndCrushTimersCrash, CrashEvent) {
    const CrashCase& c = GetParam();
    startGame();
    vars().Score = 400;
    form.txtScore.Text = "400";
    placeShip(1000, 1000);
    vars().ShipDX = 200;
    placeEnemy(0, 1200, 1100, 200, 0);
    placeEnemy(2, 4000, 300, 0, 200);
    placeBeem(1300, 600);
    form.imgShipBom.Visible = true;
    form.imgEnemyBom.Visible = true;

    crashWith(c.shipsBefore);

    EXPECT_FALSE(form.tmrCrushAndGameover.Enabled);
    EXPECT_FALSE(vars().CrushFlag);
    EXPECT_EQ(vars().Shipleft, c.shipsBefore - 1);
    EXPECT_EQ(form.txtShipleft.Text, c.shipleftText);
    EXPECT_EQ(vars().Score, 400);
    EXPECT_EQ(form.txtScore.Text, "400");
    EXPECT_EQ(form.lblGameover.Visible, c.gameOver);
    EXPECT_EQ(form.state(), c.gameOver ? GameState::Stopped : GameState::Playing);
    EXPECT_EQ(form.imgShip.Left, 2880.0f);
    EXPECT_EQ(form.imgShip.Top, 5040.0f);
    EXPECT_EQ(vars().ShipDX, 0);
    EXPECT_FALSE(vars().BeemFlag);
    EXPECT_FALSE(form.imgBeem.Visible);
    EXPECT_FALSE(form.imgShipBom.Visible);
    EXPECT_FALSE(form.imgEnemyBom.Visible);
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        EXPECT_FALSE(vars().EnemyFlag(i)) << "slot " << i;
        EXPECT_FALSE(form.imgEnemy(i).Visible) << "slot " << i;
    }

    // After the event the game goes on, or nothing moves at all.
    vars().ShipDX = 200;
    const std::uint64_t before = random.served();
    script({0.9f});
    form.tmrMoveShipAndBeem_Timer();
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(form.imgShip.Left, c.gameOver ? 2880.0f : 3080.0f);
    EXPECT_EQ(random.served() - before, c.gameOver ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(, UnitBomAndCrushTimersCrash,
                         ::testing::Values(CrashCase{3, "2", false}, CrashCase{2, "1", false},
                                           CrashCase{1, "0", true}),
                         [](const auto& row) {
                             return "ShipsLeft" + std::to_string(row.param.shipsBefore);
                         });

// A final score strictly above the high score of the start replaces the high-score text; an
// equal or lower one leaves the box alone. The comparison uses Hiscore as it stood at START,
// not the box's text of the moment, and Hiscore keeps that value until the next START reads
// the box.
TEST_F(UnitBomAndCrushTimers, HiscoreAtGameOver) {
    struct Case {
        const char* atStart;    // the box when the game starts...
        const char* duringGame; // ...and, unless null, written over during the game
        std::int16_t finalScore;
        const char* afterwards;
    };
    for (const Case& c : {Case{"800", nullptr, 1200, "1200"}, Case{"800", nullptr, 800, "800"},
                          Case{"800", nullptr, 500, "800"}, Case{"0", nullptr, 0, "0"},
                          Case{"0", nullptr, 100, "100"}, Case{"800", "5000", 1200, "1200"},
                          Case{"800", "5000", 800, "5000"}, Case{"800", "5000", 500, "5000"}}) {
        SCOPED_TRACE(std::string("high score ") + c.atStart + (c.duringGame ? " then " : "") +
                     (c.duringGame ? c.duringGame : "") + ", final score " +
                     std::to_string(c.finalScore));
        vars().GameoverFlag = true;
        form.txtHiscore.Text = c.atStart;
        startGame();
        const std::int16_t hiscoreAtStart = vars().Hiscore;
        if (c.duringGame) form.txtHiscore.Text = c.duringGame;
        vars().Score = c.finalScore;
        crashWith(1);
        EXPECT_EQ(form.txtHiscore.Text, c.afterwards);
        EXPECT_EQ(vars().Hiscore, hiscoreAtStart);
        startGame();
        EXPECT_EQ(vars().Hiscore, std::stoi(c.afterwards));
    }
}

// Points scored by a beam still in flight during the crash count in the high-score comparison.
TEST_F(UnitBomAndCrushTimers, PointsScoredDuringTheCrashCount) {
    form.txtHiscore.Text = "700";
    startGame();
    vars().Score = 700;
    vars().CrushFlag = true;
    shootEnemyAt(1000, 1000);
    EXPECT_EQ(vars().Score, 800);
    crashWith(1);
    EXPECT_EQ(form.txtHiscore.Text, "800");
}

// Several enemies touching the ship during one crash cost a single ship.
TEST_F(UnitBomAndCrushTimers, SeveralEnemiesTouchingCostOneShip) {
    startGame();
    placeEnemy(0, 2880, 5040);
    placeEnemy(1, 2700, 4900);
    scriptQuietDraws(1000); // the enemies stay on the ship and nobody arrives
    advanceBy(100 * kMs);
    ASSERT_TRUE(form.tmrCrushAndGameover.Enabled);
    const Micros crashDue = *timers.dueOf(form.tmrCrushAndGameover.id());

    timers.advanceTo(crashDue - 1);
    EXPECT_EQ(vars().Shipleft, 3);
    EXPECT_TRUE(vars().CrushFlag);
    timers.advanceTo(crashDue);
    EXPECT_EQ(vars().Shipleft, 2);
    EXPECT_EQ(form.txtShipleft.Text, "2");
    EXPECT_EQ(form.state(), GameState::Playing);
    EXPECT_FALSE(form.tmrCrushAndGameover.Enabled);
}

} // namespace
} // namespace zeltor::test
