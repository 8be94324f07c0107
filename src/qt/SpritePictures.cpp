#include "qt/SpritePictures.h"

#include "qt/DibDecoder.h"

#include <QByteArray>
#include <QFile>

// The pictures live in a static library's resources, which the linker keeps only if something
// names them; this must run outside any namespace.
static void initAssets() {
    Q_INIT_RESOURCE(assets);
}

namespace zeltor {

namespace {

// The program's own bitmaps are decoded here, from the file's bytes in place where it can be
// mapped (as the built-in, uncompressed resources can); Qt's readers and their plugins only see
// a picture of another kind.
QImage picture(const QString& folder, const char* name) {
    const QString path = folder + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw MissingPicture(path);
    QByteArray read;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped) read = file.readAll();
    QImage image = decodeBmp(mapped ? QByteArrayView(mapped, file.size()) : QByteArrayView(read));
    if (image.isNull()) image = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) throw MissingPicture(path);
    return image;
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
