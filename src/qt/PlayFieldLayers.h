#pragma once

#include "form/WindowDesign.h"
#include "qt/SpritePictures.h"

#include <QRect>

#include <array>
#include <cstddef>

namespace zeltor {

class ZeltorForm;

// One thing that the play field shows over its starfield.
struct PlayFieldLayer {
    // Where it stands in the inner area, in pixels, and whether it shows.
    QRect place;
    bool visible = false;
    // The picture it shows; none for "GAME OVER", which shows its caption.
    const QImage SpritePictures::*picture = nullptr;
};

// The ship and the beam, the enemies, "GAME OVER" and the two explosions.
inline constexpr std::size_t kPlayFieldLayers = design::kPlayFieldLayers.size();
using PlayFieldLayers = std::array<PlayFieldLayer, kPlayFieldLayers>;

// Everything the play field shows over its starfield, back to front in its stacking order, as
// the control model has it now: the one list that painting and repainting both go by.
PlayFieldLayers playFieldLayers(const ZeltorForm& form);

} // namespace zeltor
