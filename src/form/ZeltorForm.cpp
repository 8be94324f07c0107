/*
 * Builds the form's controls and sprites from the stored window design, ties four timers to the
 * form's handlers, and finds images and text boxes by name. The constructor also resolves each
 * play-field layer to its image once, so the stacking order in the design and the member sprites
 * stay matched by index. Unloading marks the form and switches its timers off.
 */
#include "form/ZeltorForm.h"

#include "form/WindowDesign.h"

#include <string>

namespace zeltor {

namespace {

Image sprite(const design::Sprite& stored) {
    return Image(static_cast<float>(stored.place.left), static_cast<float>(stored.place.top),
                 stored.place.width, stored.place.height, stored.visible);
}

} // namespace

// The timer callbacks capture `this`, and `layerImages_` holds addresses of the form's own
// members, so both are good only while the form stays at the same address.
ZeltorForm::ZeltorForm(TimerService& timers, RandomSource& random)
    : imgShip(sprite(design::imgShip)),
      imgBeem(sprite(design::imgBeem)), imgEnemy{{sprite(design::imgEnemy[0]),
                                                  sprite(design::imgEnemy[1]),
                                                  sprite(design::imgEnemy[2]),
                                                  sprite(design::imgEnemy[3]),
                                                  sprite(design::imgEnemy[4])}},
      imgEnemyBom(sprite(design::imgEnemyBom)),
      imgShipBom(sprite(design::imgShipBom)), lblGameover{design::lblGameover.text, true},
      lblHiscore{design::lblHiscore.text, true}, txtHiscore{design::txtHiscore.text},
      lblScore{design::lblScore.text, true}, txtScore{design::txtScore.text},
      lblShipleft{design::lblShipleft.text, true}, txtShipleft{design::txtShipleft.text},
      cmdStart{design::cmdStart.text}, cmdClose{design::cmdClose.text},
      tmrMoveShipAndBeem(timers, 1, true, [this] { tmrMoveShipAndBeem_Timer(); }),
      tmrMoveEnemy(timers, 30, true, [this] { tmrMoveEnemy_Timer(); }),
      tmrWipeEnemyBom(timers, 100, false, [this] { tmrWipeEnemyBom_Timer(); }),
      tmrCrushAndGameover(timers, 3000, false, [this] { tmrCrushAndGameover_Timer(); }),
      random_(random) {
    // Entry 7, "lblGameover", is a notice and not an image, so its pointer is null.
    for (std::size_t i = 0; i < design::kPlayFieldLayers.size(); ++i)
        layerImages_[i] = imageNamed(design::kPlayFieldLayers[i].name);
}

const Image* ZeltorForm::imageNamed(std::string_view name) const {
    if (name == "imgShip") return &imgShip;
    if (name == "imgBeem") return &imgBeem;
    if (name == "imgEnemyBom") return &imgEnemyBom;
    if (name == "imgShipBom") return &imgShipBom;
    // The index must be written exactly: "imgEnemy(3)" gives `items[3]`, while "imgEnemy(03)"
    // falls through to null.
    for (std::size_t i = 0; i < imgEnemy.items.size(); ++i)
        if (name == "imgEnemy(" + std::to_string(i) + ")") return &imgEnemy.items[i];
    return nullptr;
}

const TextBox* ZeltorForm::textBoxNamed(std::string_view name) const {
    if (name == design::txtHiscore.name) return &txtHiscore;
    if (name == design::txtScore.name) return &txtScore;
    if (name == design::txtShipleft.name) return &txtShipleft;
    return nullptr;
}

void ZeltorForm::unload() {
    // Set first, so that whatever the timer assignments run already finds the form unloaded.
    unloaded_ = true;
    tmrMoveShipAndBeem.Enabled = false;
    tmrMoveEnemy.Enabled = false;
    tmrWipeEnemyBom.Enabled = false;
    tmrCrushAndGameover.Enabled = false;
}

} // namespace zeltor
