#include "ShownWindow.h"

#include "qt/DestroyedWindowWatch.h"
#include "qt/SpritePictures.h"

#include <QKeyEvent>
#include <QScreen>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <xcb/xcb.h>

namespace zeltor::test {
namespace {

using UiWindowEvents = ShownWindow;

// Load has run before the window is first shown: the game is stopped with the ship at its
// start place and nothing else on the field.
TEST(UiWindowEventsStartUp, LoadRunsBeforeTheWindowIsShown) {
    ZeltorWindow window{RandomSource(1)};
    ASSERT_FALSE(window.isVisible());
    const frmZeltor& form = window.form();
    EXPECT_EQ(form.state(), GameState::Stopped);
    EXPECT_EQ(form.imgShip.Left, 2880.0f);
    EXPECT_EQ(form.imgShip.Top, 5040.0f);
    EXPECT_FALSE(form.lblGameover.Visible);
    EXPECT_FALSE(form.imgShipBom.Visible || form.imgEnemyBom.Visible || form.imgBeem.Visible);
    for (const Image& enemy : form.imgEnemy)
        EXPECT_FALSE(enemy.Visible);
}

// A click on CLOSE unloads the window, which then closes.
TEST_F(UiWindowEvents, CloseClickUnloadsAndClosesTheWindow) {
    QTest::mouseClick(&control("cmdClose"), Qt::LeftButton);
    EXPECT_TRUE(window.form().unloaded());
    EXPECT_FALSE(window.isVisible());
}

// The frame's close button ends a game under way at once: the window goes, no rule runs.
TEST_F(UiWindowEvents, FrameCloseButtonEndsAGameWithoutAnyRule) {
    QTest::keyClick(handle(), Qt::Key_S);
    ASSERT_EQ(window.form().state(), GameState::Playing);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.form().unloaded());
    EXPECT_EQ(window.form().state(), GameState::Playing);
    EXPECT_EQ(window.form().txtShipleft.Text, "3");
}

// How the player starts a game.
enum class StartBy { Button, SKey };

struct StartCase {
    const char* name;
    StartBy by;
};

class UiWindowEventsStart : public ShownWindow, public ::testing::WithParamInterface<StartCase> {};

// START's write of the enemies' Interval counts from the moment START came, not from the last
// alarm the timers served: with the event loop held for 100 ms before it, the next enemy tick is
// due 30 ms after START.
TEST_P(UiWindowEventsStart, CountsTheEnemiesIntervalFromTheMomentOfStart) {
    frmZeltor& form = window.form();
    form.tmrMoveEnemy.Interval = 20; // as a game above 500 points leaves it
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // no alarm is served meanwhile
    const TimerService::Micros before = window.clockNow();
    // Both delivered at once, with no turn of the event loop that could serve an alarm first.
    if (GetParam().by == StartBy::Button) {
        control<QPushButton>("cmdStart").click();
    } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QCoreApplication::sendEvent(handle(), &press);
    }
    const TimerService::Micros after = window.clockNow();
    ASSERT_EQ(form.state(), GameState::Playing);
    ASSERT_EQ(form.tmrMoveEnemy.Interval, 30);
    const std::optional<TimerService::Micros> due = window.timers().dueOf(form.tmrMoveEnemy.id());
    ASSERT_TRUE(due.has_value());
    EXPECT_GE(*due, before + 30'000);
    EXPECT_LE(*due, after + 30'000);
}

INSTANTIATE_TEST_SUITE_P(, UiWindowEventsStart,
                         ::testing::Values(StartCase{"Button", StartBy::Button},
                                           StartCase{"SKey", StartBy::SKey}),
                         [](const auto& row) { return std::string(row.param.name); });

// Another program destroying the native window closes the window as its frame's close button
// does; the destruction of any other window, or another kind of event, leaves it alone.
TEST_F(UiWindowEvents, DestroyedNativeWindowClosesTheWindow) {
    DestroyedWindowWatch watch(window);
    const auto destroyNotify = [](WId id) {
        xcb_destroy_notify_event_t event{};
        event.response_type = XCB_DESTROY_NOTIFY;
        event.event = static_cast<xcb_window_t>(id);
        event.window = static_cast<xcb_window_t>(id);
        return event;
    };
    const auto deliver = [&](const char* type, auto event) {
        qintptr result = 0;
        return watch.nativeEventFilter(type, &event, &result);
    };
    QTest::keyClick(handle(), Qt::Key_S);
    ASSERT_EQ(window.form().state(), GameState::Playing);

    EXPECT_FALSE(deliver("xcb_generic_event_t", destroyNotify(window.winId() + 1)));
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.window = static_cast<xcb_window_t>(window.winId());
    EXPECT_FALSE(deliver("xcb_generic_event_t", unmap));
    EXPECT_FALSE(deliver("windows_generic_MSG", destroyNotify(window.winId())));
    ASSERT_TRUE(window.isVisible());
    ASSERT_FALSE(window.form().unloaded());

    auto sent = destroyNotify(window.winId());
    sent.response_type |= 0x80; // as another client's SendEvent delivers it
    EXPECT_FALSE(deliver("xcb_generic_event_t", sent));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.form().unloaded());
}

// The real-time timers carry a held Left to the ship's left limit.
TEST_F(UiWindowEvents, HeldLeftCarriesTheShipToItsLimit) {
    QTest::keyClick(handle(), Qt::Key_S);
    QTest::keyPress(handle(), Qt::Key_Left);
    const Image& ship = window.form().imgShip;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ship.Left == 80.0f; }, 20'000)) << ship.Left;
    QTest::keyRelease(handle(), Qt::Key_Left);
}

// What the window puts on screen follows the model: after a sprite moves, its new place shows
// its picture and its old place the starfield again.
TEST_F(UiWindowEvents, ScreenFollowsTheModel) {
    const SpritePictures pictures = SpritePictures::builtIn();
    const QPoint inner(16 + 2, 8 + 2); // the inner area in the client area
    const auto showsAt = [&](const QImage& picture, QPoint at, const QImage& screen) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (screen.pixel(inner + at + QPoint(x, y)) != picture.pixel(x, y)) return false;
        return true;
    };
    const auto screen = [&] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return showsAt(pictures.ship, {192, 336}, screen());
        },
        20'000));

    window.form().imgShip.Left = 80;
    window.form().imgEnemy(2).Left = 3000;
    window.form().imgEnemy(2).Top = 1500;
    window.form().imgEnemy(2).Visible = true;
    window.syncView();

    const QImage sky = pictures.starfield.copy(192, 336, 41, 51);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage now = screen();
            return showsAt(pictures.ship, {5, 336}, now) &&
                   showsAt(pictures.enemy, {200, 100}, now) && showsAt(sky, {192, 336}, now);
        },
        20'000));
}

} // namespace
} // namespace zeltor::test
