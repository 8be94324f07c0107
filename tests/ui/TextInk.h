#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QWidget>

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

// The number of separate bands of rows that hold ink, i.e. lines of text, in an image: ink is
// any pixel that is not the background colour.
inline int textLines(const QImage& image, QRgb background) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixel(x, y) != background;
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

// The same for a widget, whose bottom-right pixel shows its background.
inline int textLines(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    return textLines(image, image.pixel(image.width() - 1, image.height() - 1));
}

} // namespace zeltor::test
