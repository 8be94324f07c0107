#pragma once

#include <QImage>
#include <QRgb>
#include <QWidget>

namespace zeltor::test {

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
