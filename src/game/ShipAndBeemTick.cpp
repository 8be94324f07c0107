// The ship tick: flies the beam, holds the ship during a crash, moves it within its bounds.
#include "game/frmZeltor.h"

#include "game/FieldGeometry.h"

namespace zeltor {

void frmZeltor::tmrMoveShipAndBeem_Timer() {
    if (GameoverFlag) {
        // No game: nothing this tick does can change before START wakes it.
        tmrMoveShipAndBeem.idleUntilWoken();
        return;
    }

    if (BeemFlag) {
        const float top = imgBeem.Top - kBeemStep;
        if (top > kBeemLimit) {
            imgBeem.Top = top;
        } else {
            BeemFlag = false; // the hidden beam rests where it stands
            imgBeem.Visible = false;
        }
    }

    if (CrushFlag) {
        // Enabling again leaves the countdown running from the crash's first tick.
        tmrCrushAndGameover.Enabled = true;
        imgShipBom.Left = imgShip.Left;
        imgShipBom.Top = imgShip.Top;
        imgShipBom.Visible = true;
        return;
    }

    const float left = imgShip.Left + static_cast<float>(ShipDX);
    if (left > kShipLowerBound && left < kShipLeftUpperBound) imgShip.Left = left;
    const float top = imgShip.Top + static_cast<float>(ShipDY);
    if (top > kShipLowerBound && top < kShipTopUpperBound) imgShip.Top = top;
}

} // namespace zeltor
