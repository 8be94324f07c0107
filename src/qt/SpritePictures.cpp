#include "qt/SpritePictures.h"

#include <QString>

// The pictures live in a static library's resources, which the linker keeps only if something
// names them; this must run outside any namespace.
static void initAssets() {
    Q_INIT_RESOURCE(assets);
}

namespace zeltor {

namespace {

QImage picture(const char* name) {
    return QImage(QStringLiteral(":/assets/") + QLatin1String(name))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

SpritePictures SpritePictures::builtIn() {
    initAssets();
    return {picture("starfield.bmp"), picture("ship.bmp"),     picture("enemy.bmp"),
            picture("shipbom.bmp"),   picture("enemybom.bmp"), picture("beem.bmp")};
}

} // namespace zeltor
