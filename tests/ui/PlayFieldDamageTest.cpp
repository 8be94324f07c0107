#include "PaintedForm.h"
#include "QtPrinters.h"

#include "qt/DeviceGrid.h"
#include "qt/PlayFieldDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace zeltor::test {
namespace {

bool byPlace(const QRect& a, const QRect& b) {
    return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
}

// Only what moved, appeared or vanished on screen is repainted, at its old and new rectangles;
// while nothing visible changes, nothing is repainted.
TEST(UiPlayFieldDamage, RepaintsOnlyTheOldAndNewRectanglesOfWhatChanged) {
    const struct {
        const char* what;
        std::function<void(ZeltorForm&)> change;
        std::vector<QRect> damaged;
    } cases[] = {
        {"nothing", [](ZeltorForm&) {}, {}},
        {"ship shown", [](ZeltorForm& f) { f.imgShip.Visible = true; }, {{192, 336, 41, 51}}},
        {"enemy shown and moved",
         [](ZeltorForm& f) {
             f.imgEnemy(3).Left = 600;
             f.imgEnemy(3).Top = 0;
             f.imgEnemy(3).Visible = true;
         },
         {{40, 0, 41, 51}}},
        {"hidden enemy moved", [](ZeltorForm& f) { f.imgEnemy(1).Left += 200; }, {}},
        {"hidden beam hidden again", [](ZeltorForm& f) { f.imgBeem.Visible = false; }, {}},
        {"GAME OVER shown",
         [](ZeltorForm& f) { f.lblGameover.Visible = true; },
         {{80, 168, 281, 65}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaintedForm painted;
        PlayFieldDamage damage(painted.form);
        c.change(painted.form);
        std::vector<QRect> damaged = damage.changes(painted.form);
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_TRUE(damage.changes(painted.form).empty()) << "the change is reported once";
    }
}

// A visible sprite that moves gives its old and new rectangles; one that stays within the same
// pixel, or is written back to its own place, gives none.
TEST(UiPlayFieldDamage, MovingSpriteGivesOldAndNewRectangles) {
    PaintedForm painted;
    Image& ship = painted.form.imgShip;
    ship.Visible = true;
    PlayFieldDamage damage(painted.form);

    ship.Left = 2880;
    EXPECT_TRUE(damage.changes(painted.form).empty());
    ship.Left = 2894; // still pixel 192
    EXPECT_TRUE(damage.changes(painted.form).empty());

    ship.Left = 2680;
    ship.Top = 4840;
    std::vector<QRect> damaged = damage.changes(painted.form);
    std::sort(damaged.begin(), damaged.end(), byPlace);
    const std::vector<QRect> expected = {{178, 322, 41, 51}, {192, 336, 41, 51}};
    EXPECT_EQ(damaged, expected);

    ship.Visible = false;
    EXPECT_EQ(damage.changes(painted.form), std::vector<QRect>({{178, 322, 41, 51}}));
}

// A repaint rectangle at a fractional device pixel ratio has its edges on device pixel edges
// and reaches at least one device pixel beyond what changed; at a whole ratio it is what
// changed.
TEST(UiPlayFieldDamage, DeviceGridCoversWithWholeDevicePixels) {
    const struct {
        qreal ratio;
        int step;
    } cases[] = {{1, 1}, {2, 1}, {1.25, 4}, {1.5, 2}, {1.75, 4}, {1.3, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const DeviceGrid grid = DeviceGrid::at(c.ratio);
        EXPECT_EQ(grid.step(), c.step);
        for (const QRect& rect : {QRect(18, 10, 41, 51), QRect(19, 13, 5, 11),
                                  QRect(-3, -2, 41, 51), QRect(421, 415, 41, 51)}) {
            const QRect cover = grid.cover(rect);
            if (c.ratio == std::floor(c.ratio)) {
                EXPECT_EQ(cover, rect);
                continue;
            }
            EXPECT_TRUE(cover.contains(rect.adjusted(-1, -1, 1, 1)));
            for (const int edge : {cover.left(), cover.top(), cover.x() + cover.width(),
                                   cover.y() + cover.height()}) {
                const qreal device = edge * c.ratio;
                EXPECT_NEAR(device, std::round(device), 1e-6) << "edge " << edge;
            }
            EXPECT_LT(cover.width(), rect.width() + 2 + 2 * c.step) << "no more than needed";
        }
    }
}

} // namespace
} // namespace zeltor::test
