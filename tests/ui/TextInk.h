#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QRect>
#include <QString>

namespace zeltor::test {

// The columns and rows of an image that differ from its background colour.
inline QRect inkBounds(const QImage& image, QRgb background) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The face the score column and "GAME OVER" should show: the stored one where it is installed,
// else the IPA proportional gothic that the packages bring.
inline QFont gothicFace(int points, QFont::Weight weight) {
    const QString stored = QString::fromUtf8("ＭＳ Ｐゴシック");
    QFont font(QFontDatabase::hasFamily(stored) ? stored : QStringLiteral("IPAPGothic"));
    font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

} // namespace zeltor::test
