// Steering, firing and the S key. The key handlers only set the ship's steps and launch the
// beam; the ship tick moves both.
#include "game/frmZeltor.h"

#include "game/FieldGeometry.h"
#include "platform/KeyCodes.h"

namespace zeltor {

// The modifier state is not read at all, so S with Shift held is still S.
void frmZeltor::Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    if (KeyCode == vbKeyS) cmdStart_Click();
    if (GameoverFlag) return;
    if (KeyCode == vbKeyLeft) ShipDX = -kShipStep;
    if (KeyCode == vbKeyRight) ShipDX = kShipStep;
    if (KeyCode == vbKeyUp) ShipDY = -kShipStep;
    if (KeyCode == vbKeyDown) ShipDY = kShipStep;
    // One beam at a time, none during a crash, and a refused shot is not remembered.
    if (KeyCode == vbKeySpace && !BeemFlag && !CrushFlag) {
        imgBeem.Left = imgShip.Left + kBeemOffsetLeft;
        imgBeem.Top = imgShip.Top;
        imgBeem.Visible = true;
        BeemFlag = true;
    }
}

void frmZeltor::Form_KeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) {
    // Releasing either key of an axis stops that axis, even while the other is still held.
    if (KeyCode == vbKeyRight || KeyCode == vbKeyLeft) ShipDX = 0;
    if (KeyCode == vbKeyDown || KeyCode == vbKeyUp) ShipDY = 0;
}

} // namespace zeltor
