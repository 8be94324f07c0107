#include "PaintedForm.h"
#include "QtPrinters.h"

#include "qt/PlayFieldDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
} // namespace zeltor::test
