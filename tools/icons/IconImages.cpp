#include "IconImages.h"

#include <QImageReader>
#include <QSet>

#include <tuple>

namespace {

// Qt's icon reader keeps each image's stored bits per pixel under this key, because it hands
// every image out as 32-bit ARGB whatever its depth in the file.
constexpr auto kOriginalDepthKey = "_q_icoOrigDepth";

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// Depth first; among images of one depth the one that uses more colours.
std::tuple<int, int> richness(const QImage& image) {
    return {image.text(kOriginalDepthKey).toInt(), distinctColours(image)};
}

} // namespace

IconImages::IconImages(const QString& icoPath) {
    QImageReader reader(icoPath, "ico");
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) break;
        QImage image = reader.read();
        if (image.isNull()) break;
        images_.push_back(std::move(image));
    }
}

QImage IconImages::richest(int side) const {
    const QImage* best = nullptr;
    for (const QImage& image : images_) {
        if (image.width() != side || image.height() != side) continue;
        if (best == nullptr || richness(image) > richness(*best)) best = &image;
    }
    return best == nullptr ? QImage() : *best;
}

QImage IconImages::enlarged(const QImage& source, int side) {
    return source.convertToFormat(QImage::Format_ARGB32)
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
