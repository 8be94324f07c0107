#include "qt/SpritePictures.h"

// The pictures live in a static library's resources, which the linker keeps only if something
// names them; this must run outside any namespace.
static void initAssets() {
    Q_INIT_RESOURCE(assets);
}

namespace zeltor {

namespace {

QImage picture(const QString& folder, const char* name) {
    const QString path = folder + QLatin1String(name);
    QImage image(path);
    if (image.isNull()) throw MissingPicture(path);
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

MissingPicture::MissingPicture(const QString& path)
    : std::runtime_error("cannot load the picture " + path.toStdString()) {}

SpritePictures SpritePictures::load(const QString& folder) {
    initAssets();
    return {picture(folder, "starfield.bmp"), picture(folder, "ship.bmp"),
            picture(folder, "enemy.bmp"),     picture(folder, "shipbom.bmp"),
            picture(folder, "enemybom.bmp"),  picture(folder, "beem.bmp")};
}

} // namespace zeltor
