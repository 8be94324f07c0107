/*
 * Turns the stored window design into live controls and timers, and shuts the timers down when the
 * window unloads.
 */
#include "form/ZeltorForm.h"

#include "form/WindowDesign.h"

namespace zeltor {

namespace {

// Twips pass through unconverted, so imgShip starts at left 2760, in the same unit as the game's
// steps and bounds.
Image sprite(const design::Sprite& stored) {
    return Image(static_cast<float>(stored.place.left), static_cast<float>(stored.place.top),
                 stored.place.width, stored.place.height, stored.visible);
}

} // namespace

// Each timer calls its handler through the captured this, so the form must stay at one address.
// The handlers are pure virtual here, so no timer event may arrive until the derived object is
// built.
ZeltorForm::ZeltorForm(TimerService& timers, RandomSource& random)
    : imgShip(sprite(design::imgShip)),
      imgBeem(sprite(design::imgBeem)), imgEnemy{{sprite(design::imgEnemy[0]),
                                                  sprite(design::imgEnemy[1]),
                                                  sprite(design::imgEnemy[2]),
                                                  sprite(design::imgEnemy[3]),
                                                  sprite(design::imgEnemy[4])}},
      imgEnemyBom(sprite(design::imgEnemyBom)),
      imgShipBom(sprite(design::imgShipBom)), lblGameover{"GAME OVER", true},
      lblHiscore{"HIGH SCORE", true}, txtHiscore{"0"}, lblScore{"SCORE", true}, txtScore{"0"},
      lblShipleft{"LEFT", true}, txtShipleft{"3"}, cmdStart{"START"}, cmdClose{"CLOSE"},
      tmrMoveShipAndBeem(timers, 1, true, [this] { tmrMoveShipAndBeem_Timer(); }),
      tmrMoveEnemy(timers, 30, true, [this] { tmrMoveEnemy_Timer(); }),
      tmrWipeEnemyBom(timers, 100, false, [this] { tmrWipeEnemyBom_Timer(); }),
      tmrCrushAndGameover(timers, 3000, false, [this] { tmrCrushAndGameover_Timer(); }),
      random_(random) {}

// No member sets unloaded_ back to false, so unloading is final.
void ZeltorForm::unload() {
    unloaded_ = true;
    tmrMoveShipAndBeem.Enabled = false;
    tmrMoveEnemy.Enabled = false;
    tmrWipeEnemyBom.Enabled = false;
    tmrCrushAndGameover.Enabled = false;
}

} // namespace zeltor
