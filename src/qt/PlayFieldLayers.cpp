/*
 * Joins the design's fixed stacking table with the form's current state, index by index, into a
 * fresh snapshot on each call.
 */
#include "qt/PlayFieldLayers.h"

#include "form/WindowDesign.h"
#include "form/ZeltorForm.h"
#include "qt/TwipsToPixels.h"

#include <tuple>

namespace zeltor {

PlayFieldLayers playFieldLayers(const ZeltorForm& form) {
    static_assert(std::tuple_size_v<PlayFieldLayers> == design::kPlayFieldLayers.size());
    PlayFieldLayers layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const design::Layer& stored = design::kPlayFieldLayers[i];
        if (!stored.picture) {
            // The label's place comes from the design, so only its visibility follows the form.
            layers[i] = {pixelRect(design::lblGameover.place), form.lblGameover.Visible, nullptr};
        } else {
            // The same index must name the same layer in the form, and its image must exist.
            const Image& image = *form.layerImage(i);
            layers[i] = {pixelRect(image), image.Visible, SpritePictures::member(*stored.picture)};
        }
    }
    return layers;
}

} // namespace zeltor
