#pragma once

#include "form/WindowDesign.h"

#include <QImage>
#include <QString>

#include <stdexcept>

namespace zeltor {

// A picture that could not be read; what() names it.
class MissingPicture : public std::runtime_error {
public:
    explicit MissingPicture(const QString& path);
};

// The pictures built into the program: the play field's starfield and one picture per kind of
// sprite. Kept as 32-bit images, so painting copies pixels without a palette lookup.
struct SpritePictures {
    QImage starfield;
    QImage ship;
    QImage enemy;
    QImage shipBom;
    QImage enemyBom;
    QImage beem;

    // Where the program's own pictures live, among its resources.
    static inline const QString kBuiltInFolder = QStringLiteral(":/assets/");

    // The six pictures from a folder, each by its stored name with ".bmp" after it; throws
    // MissingPicture for the first one that cannot be read.
    static SpritePictures load(const QString& folder);
    static SpritePictures builtIn() { return load(kBuiltInFolder); }

    // The member that holds the stored picture `picture`.
    static QImage SpritePictures::*member(design::Picture picture);
};

} // namespace zeltor
