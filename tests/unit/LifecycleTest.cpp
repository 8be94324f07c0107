// The game's lifecycle: the window's Load, START in each state, a new game after a lost one,
// and CLOSE.
#include "GameFixture.h"

#include <string>

namespace zeltor::test {
namespace {

void expectFieldReset(const frmZeltor& form) {
    EXPECT_EQ(form.imgShip.Left, 2880.0f);
    EXPECT_EQ(form.imgShip.Top, 5040.0f);
    EXPECT_TRUE(form.imgShip.Visible);
    EXPECT_EQ(form.variables().ShipDX, 0);
    EXPECT_EQ(form.variables().ShipDY, 0);
    EXPECT_FALSE(form.variables().BeemFlag);
    EXPECT_FALSE(form.imgBeem.Visible);
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        EXPECT_FALSE(form.variables().EnemyFlag(i)) << "slot " << i;
        EXPECT_FALSE(form.imgEnemy(i).Visible) << "slot " << i;
    }
    EXPECT_FALSE(form.imgShipBom.Visible);
    EXPECT_FALSE(form.imgEnemyBom.Visible);
}

using UnitLifecycle = GameFixture;

// The window comes from its stored description with every form variable 0 or false, and Load
// turns it into a stopped game: ship at its start place (not the stored 2760), nothing else shown.
TEST_F(UnitLifecycle, LoadTurnsTheStoredWindowIntoAStoppedGame) {
    frmZeltor created(timers, random);
    EXPECT_EQ(created.imgShip.Left, 2760.0f);
    EXPECT_TRUE(created.lblGameover.Visible);
    EXPECT_TRUE(created.imgEnemy(0).Visible);
    const FormVariables& fresh = created.variables();
    EXPECT_EQ(fresh.Hiscore, 0);
    EXPECT_EQ(fresh.Score, 0);
    EXPECT_EQ(fresh.Shipleft, 0);
    EXPECT_FALSE(fresh.GameoverFlag);
    EXPECT_FALSE(fresh.CrushFlag);
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        EXPECT_EQ(fresh.EnemyDX(i), 0);
        EXPECT_EQ(fresh.EnemyDY(i), 0);
        EXPECT_FALSE(fresh.EnemyFlag(i));
    }

    created.Form_Load();
    EXPECT_EQ(created.state(), GameState::Stopped);
    EXPECT_FALSE(created.lblGameover.Visible);
    EXPECT_EQ(created.txtHiscore.Text, "0");
    EXPECT_EQ(created.txtScore.Text, "0");
    EXPECT_EQ(created.txtShipleft.Text, "3");
    EXPECT_EQ(created.variables().Score, 0);
    EXPECT_EQ(created.variables().Shipleft, 3);
    EXPECT_EQ(created.variables().Hiscore, 0);
    expectFieldReset(created);
    EXPECT_TRUE(created.tmrMoveShipAndBeem.Enabled);
    EXPECT_EQ(created.tmrMoveShipAndBeem.Interval, 1);
    EXPECT_TRUE(created.tmrMoveEnemy.Enabled);
    EXPECT_EQ(created.tmrMoveEnemy.Interval, 30);
    EXPECT_FALSE(created.tmrWipeEnemyBom.Enabled);
    EXPECT_EQ(created.tmrWipeEnemyBom.Interval, 100);
    EXPECT_FALSE(created.tmrCrushAndGameover.Enabled);
    EXPECT_EQ(created.tmrCrushAndGameover.Interval, 3000);
}

// Until START nothing moves and no draw is taken, although both ticks keep firing.
TEST_F(UnitLifecycle, StoppedGameStaysStillOnTheClock) {
    vars().ShipDX = 200;
    advanceBy(10'000 * kMs);
    EXPECT_EQ(random.served(), 0u);
    EXPECT_EQ(form.imgShip.Left, 2880.0f);
    for (std::int16_t i = 0; i < kEnemySlots; ++i)
        EXPECT_FALSE(form.imgEnemy(i).Visible);
    EXPECT_EQ(form.state(), GameState::Stopped);
}

// While no game runs, each tick says so the first time it comes and goes idle: the clock
// then has nothing to wake for. START wakes both, on the rhythm they kept: at 1000 ms the ship
// tick (every 15.625 ms) is next due at 1015.625 ms and the enemy tick (every 30 ms) at 1020 ms,
// as if they had fired all along.
TEST_F(UnitLifecycle, StoppedTicksSleepUntilStartWakesThemOnTheirRhythm) {
    advanceBy(40 * kMs);
    EXPECT_TRUE(timers.isIdle(form.tmrMoveShipAndBeem.id()));
    EXPECT_TRUE(timers.isIdle(form.tmrMoveEnemy.id()));
    EXPECT_EQ(timers.nextDue(), std::nullopt);
    advanceBy(960 * kMs);
    const auto shipEvents = form.tmrMoveShipAndBeem.raised().count;
    startGame();
    EXPECT_EQ(timers.nextDue(), 1'015'625);
    EXPECT_EQ(timers.dueOf(form.tmrMoveEnemy.id()), 1'020 * kMs);
    advanceBy(100 * kMs);
    EXPECT_EQ(form.tmrMoveShipAndBeem.raised().count - shipEvents, 6u); // 1015.625 ... 1093.75
    EXPECT_EQ(form.tmrMoveEnemy.raised().lastDue, 1'080 * kMs);
}

// The keys of a stopped game wake nothing but S, which starts one.
TEST_F(UnitLifecycle, OnlyStartWakesTheStoppedTicks) {
    advanceBy(40 * kMs);
    for (const std::int16_t key : {vbKeyLeft, vbKeySpace, vbKeyUp})
        form.Form_KeyDown(key, 0);
    EXPECT_EQ(timers.nextDue(), std::nullopt);
    form.Form_KeyDown(vbKeyS, 0);
    EXPECT_FALSE(timers.isIdle(form.tmrMoveShipAndBeem.id()));
    EXPECT_FALSE(timers.isIdle(form.tmrMoveEnemy.id()));
}

struct StartCase {
    const char* name;
    GameState before;
};

class UnitLifecycleStart : public GameFixture, public ::testing::WithParamInterface<StartCase> {};

// START begins a new game only while stopped; during a game, crashed or not, it changes nothing.
TEST_P(UnitLifecycleStart, StartInEachState) {
    // A game well under way: points, a lost ship, a quick pace, things on the field.
    vars().GameoverFlag = GetParam().before == GameState::Stopped;
    vars().CrushFlag = GetParam().before == GameState::Crashed;
    if (vars().CrushFlag) form.tmrCrushAndGameover.Enabled = true;
    vars().Score = 3100;
    form.txtScore.Text = "3100";
    vars().Shipleft = 2;
    form.txtShipleft.Text = "2";
    form.tmrMoveEnemy.Interval = 10;
    placeShip(1000, 1000);
    vars().ShipDX = 200;
    placeEnemy(3, 500, 600, 200, 0);
    placeBeem(1300, 900);
    form.imgEnemyBom.Visible = true;
    ASSERT_EQ(form.state(), GetParam().before);

    form.cmdStart_Click();

    if (GetParam().before == GameState::Stopped) {
        EXPECT_EQ(form.state(), GameState::Playing);
        EXPECT_EQ(vars().Score, 0);
        EXPECT_EQ(form.txtScore.Text, "0");
        EXPECT_EQ(vars().Shipleft, 3);
        EXPECT_EQ(form.txtShipleft.Text, "3");
        EXPECT_EQ(form.tmrMoveEnemy.Interval, 30);
        expectFieldReset(form);
    } else {
        EXPECT_EQ(form.state(), GetParam().before);
        EXPECT_EQ(vars().Score, 3100);
        EXPECT_EQ(form.txtScore.Text, "3100");
        EXPECT_EQ(vars().Shipleft, 2);
        EXPECT_EQ(form.txtShipleft.Text, "2");
        EXPECT_EQ(form.tmrMoveEnemy.Interval, 10);
        EXPECT_EQ(form.imgShip.Left, 1000.0f);
        EXPECT_EQ(vars().ShipDX, 200);
        EXPECT_TRUE(vars().EnemyFlag(3));
        EXPECT_TRUE(vars().BeemFlag);
        EXPECT_TRUE(form.imgEnemyBom.Visible);
        EXPECT_EQ(form.tmrCrushAndGameover.Enabled, GetParam().before == GameState::Crashed);
    }
}

INSTANTIATE_TEST_SUITE_P(, UnitLifecycleStart,
                         ::testing::Values(StartCase{"Stopped", GameState::Stopped},
                                           StartCase{"Playing", GameState::Playing},
                                           StartCase{"Crashed", GameState::Crashed}),
                         [](const auto& row) { return std::string(row.param.name); });

// START after a lost game clears score, ships and "GAME OVER", puts the pace back to 30 ms from
// 5 ms, and takes the high score from the box without changing the box.
TEST_F(UnitLifecycle, StartAfterALostGame) {
    startGame();
    // As the last crash leaves it: no ship, the final score and the beaten high score on show.
    vars().GameoverFlag = true;
    vars().Hiscore = 800;
    vars().Score = 5200;
    vars().Shipleft = 0;
    form.txtScore.Text = "5200";
    form.txtShipleft.Text = "0";
    form.txtHiscore.Text = "5200";
    form.lblGameover.Visible = true;
    form.tmrMoveEnemy.Interval = 5;

    form.cmdStart_Click();

    EXPECT_EQ(form.state(), GameState::Playing);
    EXPECT_EQ(form.txtScore.Text, "0");
    EXPECT_EQ(form.txtShipleft.Text, "3");
    EXPECT_FALSE(form.lblGameover.Visible);
    EXPECT_EQ(form.txtHiscore.Text, "5200");
    EXPECT_EQ(vars().Hiscore, 5200);
    EXPECT_EQ(form.tmrMoveEnemy.Interval, 30);
    EXPECT_EQ(timers.dueOf(form.tmrMoveEnemy.id()), timers.now() + 30 * kMs);
}

// A high-score box that holds no 16-bit number counts as a high score of 0 at START, and the
// game runs on as usual.
TEST_F(UnitLifecycle, HiscoreTextThatIsNoNumberCountsAsZero) {
    for (const char* text : {"abc", "", "99999", "12 3"}) {
        SCOPED_TRACE(std::string("txtHiscore \"") + text + "\"");
        vars().GameoverFlag = true;
        vars().Hiscore = 700;
        form.txtHiscore.Text = text;
        form.cmdStart_Click();
        EXPECT_EQ(form.state(), GameState::Playing);
        EXPECT_EQ(vars().Hiscore, 0);
        EXPECT_EQ(form.txtHiscore.Text, text);
    }
}

class UnitLifecycleClose : public GameFixture, public ::testing::WithParamInterface<GameState> {};

// CLOSE unloads the window at once in any state: every timer stops and nothing runs after it.
TEST_P(UnitLifecycleClose, CloseUnloads) {
    if (GetParam() != GameState::Stopped) startGame();
    if (GetParam() == GameState::Crashed) {
        vars().CrushFlag = true;
        shipTicks(1);
    }
    form.imgEnemyBom.Visible = true;
    form.tmrWipeEnemyBom.Enabled = true;
    vars().ShipDX = 200;

    form.cmdClose_Click();

    EXPECT_TRUE(form.unloaded());
    EXPECT_FALSE(form.tmrMoveShipAndBeem.Enabled);
    EXPECT_FALSE(form.tmrMoveEnemy.Enabled);
    EXPECT_FALSE(form.tmrWipeEnemyBom.Enabled);
    EXPECT_FALSE(form.tmrCrushAndGameover.Enabled);
    EXPECT_EQ(timers.nextDue(), std::nullopt);
    const std::uint64_t drawsBefore = random.served();
    advanceBy(5000 * kMs);
    EXPECT_EQ(random.served(), drawsBefore);
    EXPECT_EQ(form.imgShip.Left, 2880.0f);
    EXPECT_TRUE(form.imgEnemyBom.Visible);
}

INSTANTIATE_TEST_SUITE_P(, UnitLifecycleClose,
                         ::testing::Values(GameState::Stopped, GameState::Playing,
                                           GameState::Crashed),
                         [](const auto& row) {
                             switch (row.param) {
                             case GameState::Stopped:
                                 return std::string("Stopped");
                             case GameState::Playing:
                                 return std::string("Playing");
                             case GameState::Crashed:
                                 return std::string("Crashed");
                             }
                             return std::string("Unknown");
                         });

} // namespace
} // namespace zeltor::test
