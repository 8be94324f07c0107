#include "Invariants.h"

#include "platform/Int16.h"

#include <cmath>

namespace zeltor::invariants {

// The steps, bounds and grids below are written out here on purpose rather than taken from the
// rules' game/FieldGeometry.h: a wrong value there must not pass its own check.

namespace {

bool isStep(std::int16_t step) {
    return step == -200 || step == 0 || step == 200;
}

// A whole number of twips in [lowest, highest] that lies on the grid `origin` + k * `spacing`.
bool onGrid(float place, int lowest, int highest, int origin, int spacing) {
    if (place != std::floor(place) || place < static_cast<float>(lowest) ||
        place > static_cast<float>(highest))
        return false;
    return (static_cast<int>(place) - origin) % spacing == 0;
}

std::string text(float value) {
    return std::to_string(static_cast<double>(value));
}

} // namespace

std::optional<std::string> findBrokenInvariant(const frmZeltor& form) {
    const FormVariables& v = form.variables();

    if (!v.GameoverFlag && v.Shipleft < 1)
        return "Shipleft is " + std::to_string(v.Shipleft) + " while GameoverFlag is false";
    if (v.GameoverFlag && v.CrushFlag) return "CrushFlag is true while GameoverFlag is true";
    if (form.tmrCrushAndGameover.Enabled && form.state() != GameState::Crashed)
        return "tmrCrushAndGameover is enabled outside a crash";
    if (v.Shipleft < 0 || v.Shipleft > 3)
        return "Shipleft is " + std::to_string(v.Shipleft) + ", outside 0 to 3";

    if (!isStep(v.ShipDX)) return "ShipDX is " + std::to_string(v.ShipDX);
    if (!isStep(v.ShipDY)) return "ShipDY is " + std::to_string(v.ShipDY);
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        if (!isStep(v.EnemyDX(i)))
            return "EnemyDX(" + std::to_string(i) + ") is " + std::to_string(v.EnemyDX(i));
        if (!isStep(v.EnemyDY(i)))
            return "EnemyDY(" + std::to_string(i) + ") is " + std::to_string(v.EnemyDY(i));
        if (v.EnemyFlag(i) != form.imgEnemy(i).Visible)
            return "EnemyFlag(" + std::to_string(i) + ") differs from imgEnemy(" +
                   std::to_string(i) + ").Visible";
        // Only a live enemy has been placed by the rules; a free slot keeps any old place.
        if (!v.EnemyFlag(i)) continue;
        const Image& enemy = form.imgEnemy(i);
        if (!onGrid(enemy.Left, 0, 5299, 0, 1))
            return "imgEnemy(" + std::to_string(i) + ").Left is " + text(enemy.Left);
        if (!onGrid(enemy.Top, 0, 5000, 0, 200))
            return "imgEnemy(" + std::to_string(i) + ").Top is " + text(enemy.Top);
    }

    // Inside the strict bounds of the ship tick, on the 200-twip grid of its start place.
    if (!(form.imgShip.Left > 10 && form.imgShip.Left < 5400) ||
        !onGrid(form.imgShip.Left, 80, 5280, 2880, 200))
        return "imgShip.Left is " + text(form.imgShip.Left);
    if (!(form.imgShip.Top > 10 && form.imgShip.Top < 5280) ||
        !onGrid(form.imgShip.Top, 40, 5240, 5040, 200))
        return "imgShip.Top is " + text(form.imgShip.Top);
    if (v.BeemFlag != form.imgBeem.Visible) return "BeemFlag differs from imgBeem.Visible";

    if (v.Score < 0 || v.Score > 32700 || v.Score % 100 != 0)
        return "Score is " + std::to_string(v.Score);
    if (form.txtScore.Text != toDecimalText(v.Score))
        return "txtScore shows \"" + form.txtScore.Text + "\" for Score " + std::to_string(v.Score);
    if (form.txtShipleft.Text != toDecimalText(v.Shipleft))
        return "txtShipleft shows \"" + form.txtShipleft.Text + "\" for Shipleft " +
               std::to_string(v.Shipleft);

    const std::optional<std::int16_t> hiscore = parseInt16(form.txtHiscore.Text);
    if (!hiscore || *hiscore < 0 || *hiscore > 32700 || *hiscore % 100 != 0)
        return "txtHiscore shows \"" + form.txtHiscore.Text + "\"";

    const std::uint16_t pace = form.tmrMoveEnemy.Interval;
    if (pace != 30 && pace != 20 && pace != 10 && pace != 5)
        return "tmrMoveEnemy.Interval is " + std::to_string(pace);
    return std::nullopt;
}

} // namespace zeltor::invariants
