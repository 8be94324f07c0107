// The ship and beam tick: the ship's bounds, the beam's flight and the hold during a crash.
#include "GameFixture.h"

#include <string>

namespace zeltor::test {
namespace {

struct LimitCase {
    const char* name;
    std::int16_t dx, dy;
    int steps;
    float left, top; // where the last accepted step leaves the ship
};

class UnitShipAndBeemTickLimits : public GameFixture,
                                  public ::testing::WithParamInterface<LimitCase> {};

// From the start place the ship takes a fixed number of 200-twip steps to each limit; every
// later step that way is refused and the ship stays.
TEST_P(UnitShipAndBeemTickLimits, StepsFromTheStartToEachLimit) {
    const LimitCase& c = GetParam();
    startGame();
    vars().ShipDX = c.dx;
    vars().ShipDY = c.dy;
    for (int step = 1; step <= c.steps; ++step) {
        shipTicks(1);
        ASSERT_EQ(form.imgShip.Left, static_cast<float>(2880 + step * c.dx)) << "step " << step;
        ASSERT_EQ(form.imgShip.Top, static_cast<float>(5040 + step * c.dy)) << "step " << step;
    }
    EXPECT_EQ(form.imgShip.Left, c.left);
    EXPECT_EQ(form.imgShip.Top, c.top);
    shipTicks(3);
    EXPECT_EQ(form.imgShip.Left, c.left);
    EXPECT_EQ(form.imgShip.Top, c.top);
}

INSTANTIATE_TEST_SUITE_P(, UnitShipAndBeemTickLimits,
                         ::testing::Values(LimitCase{"Left", -200, 0, 14, 80, 5040},
                                           LimitCase{"Right", 200, 0, 12, 5280, 5040},
                                           LimitCase{"Up", 0, -200, 25, 2880, 40},
                                           LimitCase{"Down", 0, 200, 1, 2880, 5240}),
                         [](const auto& row) { return std::string(row.param.name); });

struct BoundCase {
    const char* name;
    float left, top;
    std::int16_t dx, dy;
    float newLeft, newTop;
};

class UnitShipAndBeemTickBounds : public GameFixture,
                                  public ::testing::WithParamInterface<BoundCase> {};

// A move landing on a bound is refused, one twip inside is made, and each axis is judged by
// itself, so a refused axis does not hold back the other.
TEST_P(UnitShipAndBeemTickBounds, OneTick) {
    const BoundCase& c = GetParam();
    startGame();
    placeShip(c.left, c.top);
    vars().ShipDX = c.dx;
    vars().ShipDY = c.dy;
    shipTicks(1);
    EXPECT_EQ(form.imgShip.Left, c.newLeft);
    EXPECT_EQ(form.imgShip.Top, c.newTop);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, UnitShipAndBeemTickBounds, ::testing::Values(
    BoundCase{"LandingOnLeft10Refused",     210, 3000, -200, 0,    210, 3000},
    BoundCase{"Left11Made",                 211, 3000, -200, 0,    11, 3000},
    BoundCase{"LandingOnLeft5400Refused",   5200, 3000, 200, 0,    5200, 3000},
    BoundCase{"Left5399Made",               5199, 3000, 200, 0,    5399, 3000},
    BoundCase{"LandingOnTop10Refused",      2000, 210, 0, -200,    2000, 210},
    BoundCase{"Top11Made",                  2000, 211, 0, -200,    2000, 11},
    BoundCase{"LandingOnTop5280Refused",    2000, 5080, 0, 200,    2000, 5080},
    BoundCase{"Top5279Made",                2000, 5079, 0, 200,    2000, 5279},
    BoundCase{"AtLeftLimitStillRises",      80, 3000, -200, -200,  80, 2800},
    BoundCase{"AtTopLimitStillSlides",      2000, 40, 200, -200,   2200, 40},
    BoundCase{"UpperLeftCornerStays",       80, 40, -200, -200,    80, 40},
    BoundCase{"LowerRightCornerStays",      5280, 5240, 200, 200,  5280, 5240}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct BeemCase {
    float top;
    int rises;
    float restTop; // where the ended beam rests, hidden
};

class UnitShipAndBeemTickBeem : public GameFixture,
                                public ::testing::WithParamInterface<BeemCase> {};

// The beam rises 250 twips a tick while its new Top stays above 0 and ends, hidden where it
// stands, on the first tick at which it would not.
TEST_P(UnitShipAndBeemTickBeem, FlightAndEnd) {
    const BeemCase& c = GetParam();
    startGame();
    placeBeem(3180, c.top);
    for (int rise = 1; rise <= c.rises; ++rise) {
        shipTicks(1);
        ASSERT_TRUE(vars().BeemFlag) << "rise " << rise;
        ASSERT_TRUE(form.imgBeem.Visible) << "rise " << rise;
        ASSERT_EQ(form.imgBeem.Top, c.top - 250.0f * static_cast<float>(rise)) << "rise " << rise;
    }
    shipTicks(1);
    EXPECT_FALSE(vars().BeemFlag);
    EXPECT_FALSE(form.imgBeem.Visible);
    EXPECT_EQ(form.imgBeem.Top, c.restTop);
    EXPECT_EQ(form.imgBeem.Left, 3180.0f);
}

INSTANTIATE_TEST_SUITE_P(, UnitShipAndBeemTickBeem,
                         ::testing::Values(BeemCase{5040, 20, 40}, BeemCase{500, 1, 250},
                                           BeemCase{260, 1, 10}, BeemCase{251, 1, 1},
                                           BeemCase{250, 0, 250}, BeemCase{100, 0, 100}),
                         [](const auto& row) {
                             return "FromTop" + std::to_string(static_cast<int>(row.param.top));
                         });

using UnitShipAndBeemTick = GameFixture;

// The beam keeps its Left while the ship moves sideways under it.
TEST_F(UnitShipAndBeemTick, BeemKeepsItsLeftWhileTheShipMoves) {
    startGame();
    keyDown(vbKeySpace);
    keyDown(vbKeyRight);
    shipTicks(5);
    EXPECT_EQ(form.imgShip.Left, 3880.0f);
    EXPECT_EQ(form.imgBeem.Left, 3180.0f);
    EXPECT_EQ(form.imgBeem.Top, 5040.0f - 5 * 250.0f);
}

// While no game runs the tick changes nothing, whatever the flags and steps hold.
TEST_F(UnitShipAndBeemTick, StoppedTickDoesNothing) {
    placeBeem(3180, 3000);
    vars().CrushFlag = true;
    vars().ShipDX = 200;
    vars().ShipDY = -200;
    shipTicks(3);
    EXPECT_EQ(form.imgShip.Left, 2880.0f);
    EXPECT_EQ(form.imgShip.Top, 5040.0f);
    EXPECT_EQ(form.imgBeem.Top, 3000.0f);
    EXPECT_TRUE(vars().BeemFlag);
    EXPECT_FALSE(form.imgShipBom.Visible);
    EXPECT_FALSE(form.tmrCrushAndGameover.Enabled);
}

// During a crash the ship stands still whatever its steps, imgShipBom is put over it on every
// tick, the crash timer is enabled, and a beam in flight keeps rising.
TEST_F(UnitShipAndBeemTick, CrashHoldsTheShipUnderItsExplosion) {
    startCrashedGame();
    placeShip(1000, 2000);
    placeBeem(1300, 3000);
    vars().ShipDX = 200;
    vars().ShipDY = -200;
    shipTicks(1);
    EXPECT_TRUE(form.tmrCrushAndGameover.Enabled);
    EXPECT_TRUE(form.imgShipBom.Visible);
    EXPECT_EQ(form.imgShipBom.Left, 1000.0f);
    EXPECT_EQ(form.imgShipBom.Top, 2000.0f);
    EXPECT_EQ(form.imgBeem.Top, 2750.0f);

    // Arrows still set the steps, and the explosion is put back on the ship on the next tick.
    keyDown(vbKeyLeft);
    keyDown(vbKeyDown);
    form.imgShipBom.Left = 0;
    form.imgShipBom.Top = 0;
    shipTicks(1);
    EXPECT_EQ(vars().ShipDX, -200);
    EXPECT_EQ(vars().ShipDY, 200);
    EXPECT_EQ(form.imgShip.Left, 1000.0f);
    EXPECT_EQ(form.imgShip.Top, 2000.0f);
    EXPECT_TRUE(form.imgShipBom.Visible);
    EXPECT_EQ(form.imgShipBom.Left, 1000.0f);
    EXPECT_EQ(form.imgShipBom.Top, 2000.0f);
    EXPECT_TRUE(form.imgShip.Visible);
    EXPECT_EQ(form.imgBeem.Top, 2500.0f);
}

// The crash timer's event comes 3000 ms after the first crash tick enabled it, although every
// later tick of the crash enables it again.
TEST_F(UnitShipAndBeemTick, CrashEventComes3000MsAfterTheFirstEnabling) {
    startCrashedGame();
    const Micros firstTick = *timers.dueOf(form.tmrMoveShipAndBeem.id());
    timers.advanceTo(firstTick);
    ASSERT_TRUE(form.tmrCrushAndGameover.Enabled);
    const Micros crashDue = firstTick + 3000 * kMs;
    EXPECT_EQ(timers.dueOf(form.tmrCrushAndGameover.id()), crashDue);

    timers.advanceTo(crashDue - 1);
    EXPECT_EQ(form.state(), GameState::Crashed);
    EXPECT_EQ(vars().Shipleft, 3);
    EXPECT_EQ(timers.dueOf(form.tmrCrushAndGameover.id()), crashDue);

    timers.advanceTo(crashDue);
    EXPECT_EQ(form.state(), GameState::Playing);
    EXPECT_EQ(vars().Shipleft, 2);
    EXPECT_FALSE(form.tmrCrushAndGameover.Enabled);
}

} // namespace
} // namespace zeltor::test
