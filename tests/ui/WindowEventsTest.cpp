#include "ShownWindow.h"

#include "qt/SpritePictures.h"

#include <QScreen>

namespace zeltor::test {
namespace {

using UiWindowEvents = ShownWindow;

// Load has run before the window is first shown: the game is stopped with the ship at its
// start place and nothing else on the field.
TEST(UiWindowStartUp, LoadRunsBeforeTheWindowIsShown) {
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
    EXPECT_TRUE(window.form().Unloaded());
    EXPECT_FALSE(window.isVisible());
}

// The frame's close button ends a game under way at once: the window goes, no rule runs.
TEST_F(UiWindowEvents, FrameCloseButtonEndsAGameWithoutAnyRule) {
    QTest::keyClick(handle(), Qt::Key_S);
    ASSERT_EQ(window.form().state(), GameState::Playing);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.form().Unloaded());
    EXPECT_EQ(window.form().state(), GameState::Playing);
    EXPECT_EQ(window.form().txtShipleft.Text, "3");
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
