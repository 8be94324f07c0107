#include "ShownWindow.h"

#include "qt/PlayField.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace zeltor::test {
namespace {

// A moving sprite leaves nothing behind on a screen of a fractional device pixel ratio
// (QT_SCALE_FACTOR 1.1, 1.2, 1.25, 1.3, 1.33, 1.5, 1.75 or 2.5): the field repainted only where
// things changed shows the same device pixels as the field repainted whole. Once the damaged
// rectangles left one device pixel column of the sprite's old place on screen whenever its logical
// edge fell inside a device pixel, and the enemies drew thin blue lines that stayed.
//
// Run under X (xcb): the pixels are read back from the window on the server, as a player
// sees them, and the frames go straight to the server as they do for a player there.
class UiFractionalScalePaint : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        const qreal ratio = window.devicePixelRatioF();
        ASSERT_NE(ratio, std::floor(ratio)) << "run with a fractional QT_SCALE_FACTOR";
        // The inner area's own window comes just after the field's first paint.
        auto& field = control<PlayField>("Picture1");
        ASSERT_TRUE(QTest::qWaitFor([&field] { return field.sendsFramesStraight(); }, 30000))
            << "on an X server keeping pixels as the program does, the frames go straight to it";
        QWidget* inner = field.findChild<QWidget*>();
        ASSERT_TRUE(inner && QTest::qWaitForWindowExposed(inner->windowHandle(), 30000));
        window.form().imgShip.Visible = false;
        show();
    }

    void show() {
        window.syncView();
        // The repaint requests, then the paints they bring.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    void moveTo(Image& sprite, int x, int y) {
        sprite.Left = static_cast<float>(x * kTwipsPerPixel);
        sprite.Top = static_cast<float>(y * kTwipsPerPixel);
        show();
    }

    QImage onScreen() {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The device pixels in which the field on screen differs from the field repainted whole.
    int strayPixels() {
        const QImage partial = onScreen();
        // The field and the inner area's own window.
        auto& field = control<PlayField>("Picture1");
        field.update();
        for (QWidget* inner : field.findChildren<QWidget*>())
            inner->update();
        show();
        const QImage whole = onScreen();
        int stray = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                stray += partial.pixel(x, y) != whole.pixel(x, y);
        return stray;
    }
};

// Each sprite whose picture reaches its edges (the enemy's side lobes, the explosion's flames)
// moves by small and by whole-step distances from every sub-pixel phase, along each axis and
// both ways, then vanishes: each case in a cell of its own, so none repaints another's traces.
TEST_F(UiFractionalScalePaint, MovingSpritesLeaveNoStrayPixels) {
    ZeltorForm& form = window.form();
    const struct {
        const char* name;
        Image& sprite;
    } sprites[] = {{"imgEnemy(0)", form.imgEnemy(0)}, {"imgShipBom", form.imgShipBom}};
    const int phases[] = {0, 1, 2, 3};
    const int steps[] = {1, 2, 3, 13};
    const struct {
        const char* name;
        int dx;
        int dy;
    } ways[] = {{"right", 1, 0},     {"left", -1, 0},      {"down", 0, 1},
                {"up", 0, -1},       {"down right", 1, 1}, {"down left", -1, 1},
                {"up right", 1, -1}, {"up left", -1, -1}};
    for (const auto& s : sprites) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(s.name) + " moving " + way.name);
            for (std::size_t p = 0; p < std::size(phases); ++p)
                for (std::size_t k = 0; k < std::size(steps); ++k) {
                    const int x = 20 + 95 * static_cast<int>(p) + phases[p];
                    const int y = 20 + 95 * static_cast<int>(k) + phases[p];
                    s.sprite.Visible = true;
                    moveTo(s.sprite, x, y);
                    moveTo(s.sprite, x + way.dx * steps[k], y + way.dy * steps[k]);
                    s.sprite.Visible = false;
                    show();
                }
            EXPECT_EQ(strayPixels(), 0);
        }
    }
}

} // namespace
} // namespace zeltor::test
