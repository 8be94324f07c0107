#pragma once

#include "qt/SpritePictures.h"

#include <QFont>

class QPainter;

namespace zeltor {

class Image;
class ZeltorForm;

// Paints the play field's inner area from the control model: the starfield, then the sprites
// and "GAME OVER" back to front in their stacking order. It paints on any painter, with the
// inner area's top-left at the painter's origin, and reads the model without changing it.
class PlayFieldPainter {
public:
    explicit PlayFieldPainter(SpritePictures pictures = SpritePictures::builtIn());

    void paint(QPainter& painter, const ZeltorForm& form) const;

private:
    static void drawImage(QPainter& painter, const Image& image, const QImage& picture);
    void drawGameover(QPainter& painter, const ZeltorForm& form) const;

    SpritePictures pictures_;
    QFont notice_;
};

} // namespace zeltor
