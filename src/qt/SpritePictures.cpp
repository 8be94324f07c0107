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
QImage picture(const QString& folder, design::Picture stored) {
    const QString path =
        folder + QLatin1String(design::pictureName(stored)) + QLatin1String(".bmp");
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
    SpritePictures pictures;
    for (std::size_t i = 0; i < design::kPictureNames.size(); ++i) {
        const auto stored = static_cast<design::Picture>(i);
        pictures.*member(stored) = picture(folder, stored);
    }
    return pictures;
}

QImage SpritePictures::*SpritePictures::member(design::Picture picture) {
    switch (picture) {
    case design::Picture::Starfield:
        return &SpritePictures::starfield;
    case design::Picture::Ship:
        return &SpritePictures::ship;
    case design::Picture::Enemy:
        return &SpritePictures::enemy;
    case design::Picture::ShipBom:
        return &SpritePictures::shipBom;
    case design::Picture::EnemyBom:
        return &SpritePictures::enemyBom;
    case design::Picture::Beem:
        return &SpritePictures::beem;
    }
    return nullptr;
}

} // namespace zeltor
