#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The images of one Windows icon file, and the theme renderings made from them. An icon holds
// several images of a size in different colour depths; the menu wants the richest of each.
class IconImages final {
public:
    // Reads every image of the icon file; none when the file is missing or not an icon.
    explicit IconImages(const QString& icoPath);

    [[nodiscard]] bool empty() const { return images_.empty(); }

    // The square image `side` pixels wide with the deepest colours, or a null image if none.
    [[nodiscard]] QImage richest(int side) const;

    // `source` enlarged to `side` pixels by repeating each pixel, so the pixel art stays sharp
    // instead of being blurred by smoothing.
    [[nodiscard]] static QImage enlarged(const QImage& source, int side);

private:
    std::vector<QImage> images_;
};
