#pragma once

#include "form/WindowDesign.h"
#include "platform/Controls.h"

#include <QRect>

namespace zeltor {

inline QRect pixelRect(const design::Place& place) {
    return {place.left / kTwipsPerPixel, place.top / kTwipsPerPixel, place.width / kTwipsPerPixel,
            place.height / kTwipsPerPixel};
}

// Where a sprite stands in the play field's inner area, in pixels.
inline QRect pixelRect(const Image& image) {
    return {twipsToPixels(image.Left), twipsToPixels(image.Top), image.Width() / kTwipsPerPixel,
            image.Height() / kTwipsPerPixel};
}

// The play field's inner area: the box less its sunken border on each side.
inline QRect innerAreaRect() {
    const QRect box = pixelRect(design::Picture1.place);
    const int border = design::kPicture1BorderPixels;
    return {0, 0, box.width() - 2 * border, box.height() - 2 * border};
}

} // namespace zeltor
