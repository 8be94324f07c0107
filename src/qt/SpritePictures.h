#pragma once

#include <QImage>

namespace zeltor {

// The pictures built into the program: the play field's starfield and one picture per kind of
// sprite. Kept as 32-bit images, so painting copies pixels without a palette lookup.
struct SpritePictures {
    QImage starfield;
    QImage ship;
    QImage enemy;
    QImage shipBom;
    QImage enemyBom;
    QImage beem;

    static SpritePictures builtIn();
};

} // namespace zeltor
