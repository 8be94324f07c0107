// The enemy tick: its draws, the beam's hit, the enemies' moves, the collision with the ship,
// arrivals, the pace and the score limit.
#include "GameFixture.h"

#include <array>
#include <string>

namespace zeltor::test {
namespace {

constexpr float kLargestDraw = 0x1.fffffep-1f; // 1 - 2^-24

using UnitEnemyTick = GameFixture;

// A tick worked by hand: two live slots around a free one, one wander, one arrival, seven
// draws, each result computed from the draws.
TEST_F(UnitEnemyTick, WorkedDrawOrder) {
    startGame();
    placeEnemy(0, 1000, 1000, 0, 0);
    placeEnemy(2, 3000, 1000, -200, 200);
    script({0.05f, 0.9f, 0.1f, 0.5f, 0.01f, 0.25f, 0.5f});
    form.tmrMoveEnemy_Timer();

    EXPECT_EQ(random.served(), 7u);
    EXPECT_EQ(vars().EnemyDX(0), 200);
    EXPECT_EQ(vars().EnemyDY(0), -200);
    EXPECT_EQ(form.imgEnemy(0).Left, 1200.0f);
    EXPECT_EQ(form.imgEnemy(0).Top, 800.0f);
    EXPECT_EQ(vars().EnemyDX(2), -200);
    EXPECT_EQ(vars().EnemyDY(2), 200);
    EXPECT_EQ(form.imgEnemy(2).Left, 2800.0f);
    EXPECT_EQ(form.imgEnemy(2).Top, 1200.0f);
    EXPECT_TRUE(vars().EnemyFlag(1));
    EXPECT_TRUE(form.imgEnemy(1).Visible);
    EXPECT_EQ(form.imgEnemy(1).Top, 0.0f);
    EXPECT_EQ(form.imgEnemy(1).Left, 1325.0f);
    EXPECT_EQ(vars().EnemyDX(1), 0);
    EXPECT_EQ(vars().EnemyDY(1), 200);
    EXPECT_FALSE(vars().EnemyFlag(3));
    EXPECT_FALSE(vars().EnemyFlag(4));
}

struct DrawCountCase {
    const char* name;
    std::array<bool, 5> live;
    std::array<bool, 5> wanders;
    bool arrives;
    std::uint64_t draws; // n + 2w + 1, or n + 2w + 3 when an enemy comes in
};

class UnitEnemyTickDrawCount : public GameFixture,
                               public ::testing::WithParamInterface<DrawCountCase> {};

// A tick takes one wander draw per live slot, two step draws per wander, one arrival draw, and
// a position and a step draw only when an enemy comes into a free slot.
TEST_P(UnitEnemyTickDrawCount, DrawsPerTick) {
    const DrawCountCase& c = GetParam();
    startGame();
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (!c.live[slot]) continue;
        placeEnemy(i, static_cast<float>(500 + 1000 * i), 1000);
        if (c.wanders[slot])
            script({0.05f, 0.5f, 0.5f});
        else
            script({0.5f});
    }
    script({c.arrives ? 0.0f : 0.9f, 0.5f, 0.5f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(random.served(), c.draws);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, UnitEnemyTickDrawCount, ::testing::Values(
    DrawCountCase{"NoEnemyNoArrival",        {},                                    {},                                     false, 1},
    DrawCountCase{"NoEnemyArrival",          {},                                    {},                                     true,  3},
    DrawCountCase{"ThreeLiveOneWanders",     {true, false, true, false, true},      {false, false, true, false, false},     false, 6},
    DrawCountCase{"ThreeLiveTwoWanderArrive",{false, true, true, true, false},      {false, true, false, true, false},      true,  10},
    DrawCountCase{"FourLiveArrival",         {true, true, true, true, false},       {},                                     true,  7},
    DrawCountCase{"FiveLiveAllWanderFull",   {true, true, true, true, true},        {true, true, true, true, true},         true,  16}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// With all five slots live the arrival draw is still taken, and nothing follows it.
TEST_F(UnitEnemyTick, FullFieldTakesTheArrivalDrawOnly) {
    startGame();
    for (std::int16_t i = 0; i < kEnemySlots; ++i)
        placeEnemy(i, static_cast<float>(500 + 1000 * i), 1000);
    script({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.25f, 0.5f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(random.served(), 6u);
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        EXPECT_TRUE(vars().EnemyFlag(i));
        EXPECT_EQ(form.imgEnemy(i).Left, static_cast<float>(500 + 1000 * i));
        EXPECT_EQ(form.imgEnemy(i).Top, 1000.0f);
    }
}

// A wander draw below 0.1 wanders (two step draws follow); 0.1 and above keep the steps.
TEST_F(UnitEnemyTick, WanderDraw) {
    struct Case {
        float draw;
        bool wanders;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.05f, true}, Case{0.0999f, true},
                          Case{0.1f, false}, Case{0.5f, false}, Case{kLargestDraw, false}}) {
        SCOPED_TRACE("wander draw " + std::to_string(c.draw));
        vars().GameoverFlag = true;
        startGame();
        placeEnemy(0, 2000, 2000, 200, 200);
        const std::uint64_t before = random.served();
        script({c.draw});
        if (c.wanders) script({0.5f, 0.5f});
        script({0.9f});
        form.tmrMoveEnemy_Timer();
        EXPECT_EQ(random.served() - before, c.wanders ? 4u : 2u);
        EXPECT_EQ(vars().EnemyDX(0), c.wanders ? 0 : 200);
        EXPECT_EQ(vars().EnemyDY(0), c.wanders ? 0 : 200);
    }
}

// An arrival draw below 0.05 brings an enemy in at Top 0 and Left floor(r x 5300), stepping
// down 200 with a random horizontal step: below 1/3 left, to 2/3 none, above that right.
TEST_F(UnitEnemyTick, ArrivalDraws) {
    struct Case {
        float arrival, position, step;
        bool arrives;
        float left;
        std::int16_t dx;
    };
    const Case cases[] = {
        {0.0f, 0.25f, 0.2f, true, 1325, -200},
        {0.04f, 0.0f, 0.0f, true, 0, -200},
        {0.0499f, kLargestDraw, 0.5f, true, 5299, 0},
        {0.01f, 0.5f, 0.7f, true, 2650, 200},
        {0.01f, 0.5f, kLargestDraw, true, 2650, 200},
        {0.05f, 0, 0, false, 0, 0},
        {kLargestDraw, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("arrival " + std::to_string(c.arrival) + ", position " +
                     std::to_string(c.position) + ", step " + std::to_string(c.step));
        vars().GameoverFlag = true;
        startGame();
        vars().EnemyDX(0) = 999;
        vars().EnemyDY(0) = 999;
        const std::uint64_t before = random.served();
        script({c.arrival});
        if (c.arrives) script({c.position, c.step});
        form.tmrMoveEnemy_Timer();
        EXPECT_EQ(random.served() - before, c.arrives ? 3u : 1u);
        EXPECT_EQ(vars().EnemyFlag(0), c.arrives);
        EXPECT_EQ(form.imgEnemy(0).Visible, c.arrives);
        if (c.arrives) {
            EXPECT_EQ(form.imgEnemy(0).Top, 0.0f);
            EXPECT_EQ(form.imgEnemy(0).Left, c.left);
            EXPECT_EQ(vars().EnemyDX(0), c.dx);
            EXPECT_EQ(vars().EnemyDY(0), 200);
        }
    }
}

// A new enemy is neither moved nor tested against the ship in the tick that brings it in; the
// next tick moves it down and tests it.
TEST_F(UnitEnemyTick, ArrivalIsNeitherMovedNorTestedInItsTick) {
    startGame();
    placeShip(1325, 40);
    script({0.0f, 0.25f, 0.5f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(form.imgEnemy(0).Top, 0.0f);
    EXPECT_FALSE(vars().CrushFlag);

    script({0.5f, 0.9f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(form.imgEnemy(0).Top, 200.0f);
    EXPECT_TRUE(vars().CrushFlag);
}

struct HitCase {
    const char* name;
    float beemFromLeft; // Lb - Le
    float beemFromTop;  // Tb - Te
    bool inFlight;
    bool hits;
};

class UnitEnemyTickHit : public GameFixture, public ::testing::WithParamInterface<HitCase> {};

// The beam hits an enemy less than 400 twips from it on each axis, its Left measured from the
// enemy's Left + 300; a hit frees the slot, ends the beam, scores 100 and shows the explosion
// where the enemy stood before this tick's move.
TEST_P(UnitEnemyTickHit, HitWindow) {
    const HitCase& c = GetParam();
    startGame();
    placeEnemy(0, 2000, 2000, 200, 200);
    placeBeem(2000 + c.beemFromLeft, 2000 + c.beemFromTop);
    vars().BeemFlag = c.inFlight;
    script({0.5f, 0.9f});
    form.tmrMoveEnemy_Timer();

    EXPECT_EQ(random.served(), 2u);
    // Shot or not, the enemy's sprite makes its move.
    EXPECT_EQ(form.imgEnemy(0).Left, 2200.0f);
    EXPECT_EQ(form.imgEnemy(0).Top, 2200.0f);
    EXPECT_EQ(vars().EnemyFlag(0), !c.hits);
    EXPECT_EQ(form.imgEnemy(0).Visible, !c.hits);
    EXPECT_EQ(vars().BeemFlag, c.inFlight && !c.hits);
    EXPECT_EQ(form.imgBeem.Visible, !c.hits);
    EXPECT_EQ(vars().Score, c.hits ? 100 : 0);
    EXPECT_EQ(form.txtScore.Text, c.hits ? "100" : "0");
    EXPECT_EQ(form.imgEnemyBom.Visible, c.hits);
    EXPECT_EQ(form.tmrWipeEnemyBom.Enabled, c.hits);
    if (c.hits) {
        EXPECT_EQ(form.imgEnemyBom.Left, 2000.0f);
        EXPECT_EQ(form.imgEnemyBom.Top, 2000.0f);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, UnitEnemyTickHit, ::testing::Values(
    HitCase{"Centred",            300, 0,    true,  true},
    HitCase{"Right399",           699, 0,    true,  true},
    HitCase{"Right400",           700, 0,    true,  false},
    HitCase{"Left399",            -99, 0,    true,  true},
    HitCase{"Left400",            -100, 0,   true,  false},
    HitCase{"Below399",           300, 399,  true,  true},
    HitCase{"Below400",           300, 400,  true,  false},
    HitCase{"Above399",           300, -399, true,  true},
    HitCase{"Above400",           300, -400, true,  false},
    HitCase{"Corner399",          699, -399, true,  true},
    HitCase{"SameLeftIs300Off",   0, 0,      true,  true},
    HitCase{"NoBeemInFlight",     300, 0,    false, false}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct CollisionCase {
    const char* name;
    float left, top;     // the enemy's place before its move, from the ship's
    std::int16_t dx, dy; // its step
    bool crashes;
};

class UnitEnemyTickCollision : public GameFixture,
                               public ::testing::WithParamInterface<CollisionCase> {};

// An enemy less than 350 twips from the ship on both axes after its move sets CrushFlag.
TEST_P(UnitEnemyTickCollision, CollisionWindow) {
    const CollisionCase& c = GetParam();
    startGame();
    placeShip(2000, 3000);
    placeEnemy(0, 2000 + c.left, 3000 + c.top, c.dx, c.dy);
    script({0.5f, 0.9f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(vars().CrushFlag, c.crashes);
    EXPECT_EQ(form.state(), c.crashes ? GameState::Crashed : GameState::Playing);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, UnitEnemyTickCollision, ::testing::Values(
    CollisionCase{"Right349",            349, 0,     0, 0,    true},
    CollisionCase{"Right350",            350, 0,     0, 0,    false},
    CollisionCase{"Left349",             -349, 0,    0, 0,    true},
    CollisionCase{"Left350",             -350, 0,    0, 0,    false},
    CollisionCase{"Below349",            0, 349,     0, 0,    true},
    CollisionCase{"Below350",            0, 350,     0, 0,    false},
    CollisionCase{"Above349",            0, -349,    0, 0,    true},
    CollisionCase{"Above350",            0, -350,    0, 0,    false},
    CollisionCase{"Corner349",           349, 349,   0, 0,    true},
    CollisionCase{"Corner349And350",     349, 350,   0, 0,    false},
    CollisionCase{"IntoTheWindowByMove", 0, -549,    0, 200,  true},
    CollisionCase{"OutOfTheWindowByMove", 0, -349,   0, -200, false}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Two enemies in the beam's window: only the lower-numbered slot is shot and scores.
TEST_F(UnitEnemyTick, OneBeemDestroysTheLowestSlotItHits) {
    startGame();
    placeEnemy(1, 2000, 2000);
    placeEnemy(3, 2000, 2000);
    placeBeem(2300, 2000);
    script({0.5f, 0.5f, 0.9f});
    form.tmrMoveEnemy_Timer();
    EXPECT_FALSE(vars().EnemyFlag(1));
    EXPECT_TRUE(vars().EnemyFlag(3));
    EXPECT_TRUE(form.imgEnemy(3).Visible);
    EXPECT_EQ(vars().Score, 100);
}

// A slot freed by a hit counts as free for an arrival later in the same tick.
TEST_F(UnitEnemyTick, SlotFreedByAHitTakesAnArrival) {
    startGame();
    placeEnemy(0, 2000, 2000);
    placeEnemy(1, 4000, 1000);
    placeBeem(2300, 2000);
    script({0.5f, 0.5f, 0.0f, 0.5f, 0.7f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(random.served(), 5u);
    EXPECT_EQ(vars().Score, 100);
    EXPECT_TRUE(vars().EnemyFlag(0));
    EXPECT_TRUE(form.imgEnemy(0).Visible);
    EXPECT_EQ(form.imgEnemy(0).Left, 2650.0f);
    EXPECT_EQ(form.imgEnemy(0).Top, 0.0f);
    EXPECT_EQ(vars().EnemyDX(0), 200);
    EXPECT_EQ(vars().EnemyDY(0), 200);
    EXPECT_FALSE(vars().EnemyFlag(2));
    EXPECT_TRUE(form.imgEnemyBom.Visible);
    EXPECT_EQ(form.imgEnemyBom.Left, 2000.0f);
}

// An enemy shot in this tick still moves its hidden sprite and, inside the ship's window after
// that move, still sets CrushFlag.
TEST_F(UnitEnemyTick, ShotEnemysHiddenSpriteStillCrushes) {
    startGame();
    placeEnemy(0, 2880, 4840, 0, 200);
    placeBeem(3180, 4840);
    script({0.5f, 0.9f});
    form.tmrMoveEnemy_Timer();
    EXPECT_FALSE(vars().EnemyFlag(0));
    EXPECT_FALSE(form.imgEnemy(0).Visible);
    EXPECT_EQ(form.imgEnemy(0).Top, 5040.0f);
    EXPECT_EQ(vars().Score, 100);
    EXPECT_TRUE(vars().CrushFlag);
}

struct MoveCase {
    const char* name;
    float left, top;
    std::int16_t dx, dy;
    float newLeft, newTop;
};

class UnitEnemyTickMove : public GameFixture, public ::testing::WithParamInterface<MoveCase> {};

// An enemy's new Left must lie strictly between 0 and 5300, its new Top strictly between 0 and
// 5160; a step out of range is not made at all, and each axis is judged by itself.
TEST_P(UnitEnemyTickMove, Bounds) {
    const MoveCase& c = GetParam();
    startGame();
    placeShip(80, 40); // out of every enemy's way
    placeEnemy(0, c.left, c.top, c.dx, c.dy);
    script({0.5f, 0.9f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(form.imgEnemy(0).Left, c.newLeft);
    EXPECT_EQ(form.imgEnemy(0).Top, c.newTop);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, UnitEnemyTickMove, ::testing::Values(
    MoveCase{"Left100StepLeftStays",   100, 2000, -200, 0,   100, 2000},
    MoveCase{"Left200StepLeftStays",   200, 2000, -200, 0,   200, 2000},
    MoveCase{"Left201StepLeftTo1",     201, 2000, -200, 0,   1, 2000},
    MoveCase{"Left5200StepRightStays", 5200, 2000, 200, 0,   5200, 2000},
    MoveCase{"Left5100StepRightStays", 5100, 2000, 200, 0,   5100, 2000},
    MoveCase{"Left5099StepRightTo5299", 5099, 2000, 200, 0,  5299, 2000},
    MoveCase{"Top200StepUpStays",      2000, 200, 0, -200,   2000, 200},
    MoveCase{"Top0StepUpStays",        2000, 0, 0, -200,     2000, 0},
    MoveCase{"Top0StepDownTo200",      2000, 0, 0, 200,      2000, 200},
    MoveCase{"Top4800StepDownTo5000",  2000, 4800, 0, 200,   2000, 5000},
    MoveCase{"Top5000StepDownStays",   2000, 5000, 0, 200,   2000, 5000},
    MoveCase{"Top4960StepDownStays",   2000, 4960, 0, 200,   2000, 4960},
    MoveCase{"Top4959StepDownTo5159",  2000, 4959, 0, 200,   2000, 5159},
    MoveCase{"LeftRefusedTopMoves",    100, 2000, -200, 200, 100, 2200},
    MoveCase{"TopRefusedLeftMoves",    2000, 5000, 200, 200, 2200, 5000}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// The pace follows the score at the start of the tick: 30 ms up to 500, then 20, 10 and 5 ms
// strictly above 500, 3000 and 5000.
TEST_F(UnitEnemyTick, PaceByScore) {
    struct Case {
        std::int16_t score;
        std::uint16_t interval;
    };
    for (const Case& c : {Case{0, 30}, Case{500, 30}, Case{600, 20}, Case{3000, 20}, Case{3100, 10},
                          Case{5000, 10}, Case{5100, 5}, Case{32700, 5}}) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        vars().GameoverFlag = true;
        startGame();
        vars().Score = c.score;
        script({0.9f});
        form.tmrMoveEnemy_Timer();
        EXPECT_EQ(form.tmrMoveEnemy.Interval, c.interval);
    }
}

// What the player sees of the pace: the 64 Hz floor of the timers makes 10 and 5 ms the same,
// so the enemy tick comes about 33, 50, 64 and 64 times a second at 0, 600, 3100 and 5100
// points: the enemies quicken past 500 and past 3000, and no more past 5000.
TEST_F(UnitEnemyTick, TicksASecondByScore) {
    struct Case {
        std::int16_t score;
        std::uint64_t ticksIn3s;
    };
    for (const Case& c : {Case{0, 100}, Case{500, 100}, Case{600, 150}, Case{3000, 150},
                          Case{3100, 192}, Case{5000, 192}, Case{5100, 192}, Case{32700, 192}}) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        vars().GameoverFlag = true;
        startGame();
        vars().Score = c.score;
        scriptQuietDraws(1000);
        advanceBy(1'000 * kMs); // the first tick sets the pace
        const auto before = form.tmrMoveEnemy.raised().count;
        advanceBy(3'000 * kMs);
        EXPECT_EQ(form.tmrMoveEnemy.raised().count - before, c.ticksIn3s);
    }
}

// The hit that lifts the score past 500 quickens the pace only from the next tick on.
TEST_F(UnitEnemyTick, HitChangesThePaceFromTheNextTick) {
    startGame();
    vars().Score = 500;
    placeEnemy(0, 2000, 2000);
    placeBeem(2300, 2000);
    script({0.5f, 0.9f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(vars().Score, 600);
    EXPECT_EQ(form.tmrMoveEnemy.Interval, 30);

    script({0.9f});
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(form.tmrMoveEnemy.Interval, 20);
}

// At the 16-bit limit a hit still destroys the enemy and shows the explosion, but the score
// stays at 32700 rather than wrap.
TEST_F(UnitEnemyTick, ScoreLimit) {
    struct Case {
        std::int16_t before, after;
    };
    for (const Case& c : {Case{32600, 32700}, Case{32700, 32700}}) {
        SCOPED_TRACE("score " + std::to_string(c.before));
        vars().GameoverFlag = true;
        startGame();
        form.tmrWipeEnemyBom.Enabled = false;
        vars().Score = c.before;
        form.txtScore.Text = std::to_string(c.before);
        placeEnemy(0, 2000, 2000);
        placeBeem(2300, 2000);
        script({0.5f, 0.9f});
        form.tmrMoveEnemy_Timer();
        EXPECT_EQ(vars().Score, c.after);
        EXPECT_EQ(form.txtScore.Text, std::to_string(c.after));
        EXPECT_FALSE(vars().EnemyFlag(0));
        EXPECT_FALSE(form.imgEnemy(0).Visible);
        EXPECT_FALSE(vars().BeemFlag);
        EXPECT_TRUE(form.imgEnemyBom.Visible);
        EXPECT_TRUE(form.tmrWipeEnemyBom.Enabled);
        EXPECT_EQ(form.imgEnemyBom.Left, 2000.0f);
    }
}

// While no game runs the tick takes no draw, writes no Interval and moves nothing.
TEST_F(UnitEnemyTick, StoppedTickDoesNothing) {
    vars().Score = 5100;
    placeEnemy(0, 2000, 2000, 200, 200);
    placeShip(2000, 2000);
    form.tmrMoveEnemy_Timer();
    EXPECT_EQ(random.served(), 0u);
    EXPECT_EQ(form.tmrMoveEnemy.Interval, 30);
    EXPECT_EQ(form.imgEnemy(0).Left, 2000.0f);
    EXPECT_FALSE(vars().CrushFlag);
}

} // namespace
} // namespace zeltor::test
