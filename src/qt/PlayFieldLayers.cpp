/*
 * Builds the ordered list of layers from the control model, converting each place to pixels.
 */
#include "qt/PlayFieldLayers.h"

#include "form/WindowDesign.h"
#include "form/ZeltorForm.h"
#include "qt/TwipsToPixels.h"

namespace zeltor {

PlayFieldLayers playFieldLayers(const ZeltorForm& form) {
    PlayFieldLayers layers;
    std::size_t next = 0;
    const auto add = [&](const Image& image, const QImage SpritePictures::*picture) {
        // The order of these calls fixes each layer's index, by which PlayFieldDamage matches old
        // and new.
        layers[next++] = {pixelRect(image), image.Visible, picture};
    };
    add(form.imgShip, &SpritePictures::ship);
    add(form.imgBeem, &SpritePictures::beem);
    for (const Image& enemy : form.imgEnemy)
        add(enemy, &SpritePictures::enemy);
    layers[next++] = {pixelRect(design::lblGameover.place), form.lblGameover.Visible, nullptr};
    add(form.imgEnemyBom, &SpritePictures::enemyBom);
    add(form.imgShipBom, &SpritePictures::shipBom);
    // A layer added above needs kPlayFieldLayers raised as well, or the writes run past the array.
    Q_ASSERT(next == layers.size());
    return layers;
}

} // namespace zeltor
