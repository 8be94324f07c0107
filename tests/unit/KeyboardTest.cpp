// Keyboard control: what each key does, down and up, in each state of the game.
#include "GameFixture.h"

#include <string>

namespace zeltor::test {
namespace {

constexpr std::int16_t kOtherKey = 65; // A: no meaning in the game
// Passed with S and with Left to show that a held Shift changes nothing: Left still gives a
// horizontal step of -200.
constexpr std::int16_t kShiftMask = 1;

// The situation built before the key event, finer than GameState: with BeemInFlight the game still
// reports Playing, but a beam is already up, so Space must be refused.
enum class Setting { Stopped, Playing, BeemInFlight, Crashed };

struct KeyCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    Setting setting;
    std::int16_t key;
    bool down;
    std::int16_t shift;
    // Steps in force before the key. Nonzero values show both that the key's own axis changes and
    // that the other survives: Left pressed on 200, 200 must give -200, 200.
    std::int16_t priorDX, priorDY;
    std::int16_t expectedDX, expectedDY;
    bool fires;
    // Differs from the starting state only in the two rows where S is pressed while stopped.
    GameState after;
};

class UnitKeyboardTable : public GameFixture, public ::testing::WithParamInterface<KeyCase> {};

// Each key, down or up, in each state: the steps it leaves, whether it fires, the state after.
TEST_P(UnitKeyboardTable, KeyEffect) {
    const KeyCase& c = GetParam();
    // Starting comes first because it puts the ship back at its starting place and zeroes its
    // steps, which would undo the placement and prior steps written below.
    if (c.setting != Setting::Stopped) startGame();
    if (c.setting == Setting::Crashed) vars().CrushFlag = true;
    placeShip(1200, 3000);
    if (c.setting == Setting::BeemInFlight) {
        placeBeem(700, 1500);
    } else {
        // The beam's sprite gets the same coordinates without being put in flight. They differ on
        // both axes from where a shot would place it, so an unexpected shot shows up in the
        // position checks.
        form.imgBeem.Left = 700;
        form.imgBeem.Top = 1500;
    }
    // Taken after the setup and before the key, since the values depend on the setting. The same
    // checks then cover an idle beam that must stay idle and a flying one that must keep flying.
    const bool beemVisibleBefore = form.imgBeem.Visible;
    const bool beemFlagBefore = vars().BeemFlag;
    // Written directly and not by key presses, so a row tests one key event alone. No tick runs in
    // this test, so the ship stays at 1200, 3000.
    vars().ShipDX = c.priorDX;
    vars().ShipDY = c.priorDY;

    if (c.down)
        keyDown(c.key, c.shift);
    else
        keyUp(c.key, c.shift);

    // Both axes are checked in each row: releasing Left from -200, 200 must leave 0, 200.
    EXPECT_EQ(vars().ShipDX, c.expectedDX);
    EXPECT_EQ(vars().ShipDY, c.expectedDY);
    EXPECT_EQ(form.state(), c.after);
    if (c.fires) {
        EXPECT_TRUE(vars().BeemFlag);
        EXPECT_TRUE(form.imgBeem.Visible);
        // The ship's Left of 1200 plus 300; the Top is the ship's own 3000.
        EXPECT_EQ(form.imgBeem.Left, 1500.0f);
        EXPECT_EQ(form.imgBeem.Top, 3000.0f);
    } else {
        // Also covers a refused shot: Space with a beam in flight must leave that beam flying at
        // 700, 1500, not bring it back to the ship.
        EXPECT_EQ(vars().BeemFlag, beemFlagBefore);
        EXPECT_EQ(form.imgBeem.Visible, beemVisibleBefore);
        EXPECT_EQ(form.imgBeem.Left, 700.0f);
        EXPECT_EQ(form.imgBeem.Top, 1500.0f);
    }
}

constexpr auto S = vbKeyS;
constexpr auto L = vbKeyLeft;
constexpr auto R = vbKeyRight;
// U and D are the arrow keys, while Up and Down below are the direction of the key event. A row
// with U and Down therefore means the up arrow being pressed.
constexpr auto U = vbKeyUp;
constexpr auto D = vbKeyDown;
constexpr auto Space = vbKeySpace;
constexpr bool Down = true;
constexpr bool Up = false;
// These shorten the last column only. The setting column keeps its Setting:: prefix because both
// enums have enumerators with these names.
constexpr auto Stopped = GameState::Stopped;
constexpr auto Playing = GameState::Playing;
constexpr auto Crashed = GameState::Crashed;

// clang-format off
const KeyCase kKeyCases[] = {
    // name                      setting                key    dir   shift       prior     expected  fires  after
    {"StoppedSDownStarts",        Setting::Stopped,      S,     Down, 0,          200, 200, 0, 0,     false, Playing},
    {"StoppedShiftSDownStarts",   Setting::Stopped,      S,     Down, kShiftMask, 200, 200, 0, 0,     false, Playing},
    {"StoppedLeftDownIgnored",    Setting::Stopped,      L,     Down, 0,          0, 0,     0, 0,     false, Stopped},
    {"StoppedRightDownIgnored",   Setting::Stopped,      R,     Down, 0,          0, 0,     0, 0,     false, Stopped},
    {"StoppedUpDownIgnored",      Setting::Stopped,      U,     Down, 0,          0, 0,     0, 0,     false, Stopped},
    {"StoppedDownDownIgnored",    Setting::Stopped,      D,     Down, 0,          0, 0,     0, 0,     false, Stopped},
    {"StoppedSpaceDownIgnored",   Setting::Stopped,      Space, Down, 0,          0, 0,     0, 0,     false, Stopped},
    {"StoppedLeftUpStopsAxis",    Setting::Stopped,      L,     Up,   0,          200, 200, 0, 200,   false, Stopped},
    {"StoppedUpUpStopsAxis",      Setting::Stopped,      U,     Up,   0,          200, 200, 200, 0,   false, Stopped},
    {"PlayingSDownNothing",       Setting::Playing,      S,     Down, 0,          200, 200, 200, 200, false, Playing},
    {"PlayingShiftSDownNothing",  Setting::Playing,      S,     Down, kShiftMask, 200, 200, 200, 200, false, Playing},
    {"PlayingLeftDown",           Setting::Playing,      L,     Down, 0,          200, 200, -200, 200, false, Playing},
    {"PlayingRightDown",          Setting::Playing,      R,     Down, 0,          -200, -200, 200, -200, false, Playing},
    {"PlayingUpDown",             Setting::Playing,      U,     Down, 0,          200, 200, 200, -200, false, Playing},
    {"PlayingDownDown",           Setting::Playing,      D,     Down, 0,          -200, -200, -200, 200, false, Playing},
    {"PlayingShiftLeftDown",      Setting::Playing,      L,     Down, kShiftMask, 0, 0,     -200, 0,  false, Playing},
    {"PlayingSpaceDownFires",     Setting::Playing,      Space, Down, 0,          0, 0,     0, 0,     true,  Playing},
    {"PlayingOtherDownNothing",   Setting::Playing,      kOtherKey, Down, 0,      200, 200, 200, 200, false, Playing},
    {"PlayingLeftUp",             Setting::Playing,      L,     Up,   0,          -200, 200, 0, 200,  false, Playing},
    {"PlayingRightUp",            Setting::Playing,      R,     Up,   0,          200, 200, 0, 200,   false, Playing},
    {"PlayingUpUp",               Setting::Playing,      U,     Up,   0,          200, -200, 200, 0,  false, Playing},
    {"PlayingDownUp",             Setting::Playing,      D,     Up,   0,          200, 200, 200, 0,   false, Playing},
    {"PlayingSUpNothing",         Setting::Playing,      S,     Up,   0,          200, 200, 200, 200, false, Playing},
    {"PlayingSpaceUpNothing",     Setting::Playing,      Space, Up,   0,          200, 200, 200, 200, false, Playing},
    {"PlayingOtherUpNothing",     Setting::Playing,      kOtherKey, Up, 0,        200, 200, 200, 200, false, Playing},
    {"BeemInFlightSpaceIgnored",  Setting::BeemInFlight, Space, Down, 0,          0, 0,     0, 0,     false, Playing},
    {"BeemInFlightLeftDown",      Setting::BeemInFlight, L,     Down, 0,          0, 0,     -200, 0,  false, Playing},
    {"CrashedSpaceIgnored",       Setting::Crashed,      Space, Down, 0,          0, 0,     0, 0,     false, Crashed},
    {"CrashedSDownNothing",       Setting::Crashed,      S,     Down, 0,          200, 200, 200, 200, false, Crashed},
    {"CrashedRightDown",          Setting::Crashed,      R,     Down, 0,          0, 0,     200, 0,   false, Crashed},
    {"CrashedDownDown",           Setting::Crashed,      D,     Down, 0,          0, 0,     0, 200,   false, Crashed},
    {"CrashedRightUp",            Setting::Crashed,      R,     Up,   0,          200, 200, 0, 200,   false, Crashed},
    {"CrashedDownUp",             Setting::Crashed,      D,     Up,   0,          200, 200, 200, 0,   false, Crashed},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, UnitKeyboardTable, ::testing::ValuesIn(kKeyCases),
                         [](const auto& row) { return std::string(row.param.name); });

using UnitKeyboard = GameFixture;

// The last arrow pressed on an axis wins; releasing either of two held arrows stops the axis.
TEST_F(UnitKeyboard, LastKeyWinsAndReleaseStopsTheAxis) {
    struct Axis {
        const char* name;
        // Two opposite arrows, pressed in this order. Each pair is also listed reversed, so a
        // fixed preference for one direction would fail.
        std::int16_t first, second;
        // A pointer to member lets one loop body check ShipDX or ShipDY, whichever the pair of
        // keys drives.
        std::int16_t FormVariables::*step;
        std::int16_t secondStep;
    };
    for (const Axis& axis : {Axis{"horizontal", L, R, &FormVariables::ShipDX, 200},
                             Axis{"horizontal reversed", R, L, &FormVariables::ShipDX, -200},
                             Axis{"vertical", U, D, &FormVariables::ShipDY, 200},
                             Axis{"vertical reversed", D, U, &FormVariables::ShipDY, -200}}) {
        // Releasing the first key matters most: with Left then Right held the step is 200, and
        // letting go of Left gives 0 although Right is still down.
        for (const std::int16_t released : {axis.first, axis.second}) {
            SCOPED_TRACE(std::string(axis.name) + ", releasing key " + std::to_string(released));
            startGame();
            keyDown(axis.first);
            keyDown(axis.second);
            EXPECT_EQ(vars().*axis.step, axis.secondStep);
            keyUp(released);
            EXPECT_EQ(vars().*axis.step, 0);
            // Ends this round so that startGame on the next pass begins from a finished game, not
            // one in play.
            vars().GameoverFlag = true;
        }
    }
}

// Left and Up held together move the ship diagonally on the next tick.
TEST_F(UnitKeyboard, TwoAxesTogetherMoveDiagonally) {
    startGame();
    keyDown(L);
    keyDown(U);
    shipTicks(1);
    // One tick applies both steps in full: 2880 - 200 = 2680 and 5040 - 200 = 4840.
    EXPECT_EQ(form.imgShip.Left, 2680.0f);
    EXPECT_EQ(form.imgShip.Top, 4840.0f);
}

// The space bar places the beam at the ship's Left + 300 and the ship's Top, wherever it stands.
TEST_F(UnitKeyboard, BeemLeavesFromTheShip) {
    startGame();
    keyDown(Space);
    EXPECT_EQ(form.imgBeem.Left, 3180.0f);
    EXPECT_EQ(form.imgBeem.Top, 5040.0f);

    // Ends the first beam by hand; while the flag is set, the second Space would be refused and
    // the sprite would stay at 3180, 5040.
    vars().BeemFlag = false;
    placeShip(80, 40);
    keyDown(Space);
    EXPECT_EQ(form.imgBeem.Left, 380.0f);
    EXPECT_EQ(form.imgBeem.Top, 40.0f);
}

// A refused shot is not remembered: only a key-down after the beam has ended fires again, as
// the keyboard's repeat of a held space bar does.
TEST_F(UnitKeyboard, RefusedShotIsNotRemembered) {
    startGame();
    // Near the top of the field, so the beam runs out within a few ticks.
    placeShip(2880, 600);
    keyDown(Space);
    keyDown(Space); // refused: the first beam still flies
    shipTicks(3);   // 600 -> 350 -> 100, then -150 is not above 0: the beam ends at 100
    // An assertion that stops the test, because the checks below mean nothing while the first beam
    // still flies.
    ASSERT_FALSE(vars().BeemFlag);
    // Gives a remembered shot time to appear. The hidden sprite must stay at 100, where the beam
    // ended.
    shipTicks(5);
    EXPECT_FALSE(vars().BeemFlag);
    EXPECT_FALSE(form.imgBeem.Visible);
    EXPECT_EQ(form.imgBeem.Top, 100.0f);

    // No key-up comes in between, so firing needs only another key-down. The new beam starts from
    // the ship's Top of 600, not from the old beam's 100.
    keyDown(Space); // the repeat after the end fires anew
    EXPECT_TRUE(vars().BeemFlag);
    EXPECT_EQ(form.imgBeem.Top, 600.0f);
}

} // namespace
} // namespace zeltor::test
