#pragma once

#include "qt/SpritePictures.h"

#include <QFont>
#include <QRect>

class QPainter;
class QRegion;

namespace zeltor {

class Image;
class ZeltorForm;

// Paints the play field's inner area from the control model: the starfield, then the sprites
// and "GAME OVER" back to front in their stacking order. It paints on any painter, with the
// inner area's top-left at the painter's origin, and reads the model without changing it.
class PlayFieldPainter {
public:
    explicit PlayFieldPainter(SpritePictures pictures = SpritePictures::builtIn());

    // The whole inner area.
    void paint(QPainter& painter, const ZeltorForm& form) const;
    // Only the given part of it, one rectangle of the region at a time, each under a plain
    // rectangular clip: the raster engine then copies pixels straight, where a clip of many
    // rectangles would send every picture through span filling.
    void paint(QPainter& painter, const ZeltorForm& form, const QRegion& region) const;

private:
    void paintArea(QPainter& painter, const ZeltorForm& form, const QRect& area) const;
    static void drawImage(QPainter& painter, const QRect& area, const Image& image,
                          const QImage& picture);
    void drawGameover(QPainter& painter, const QRect& area, const ZeltorForm& form) const;

    SpritePictures pictures_;
    QFont notice_;
};

} // namespace zeltor
