#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

namespace zeltor {

// The window's two fonts. Where "ＭＳ Ｐゴシック" is missing, the IPA proportional gothic of
// Debian stands in, then other faces that keep the score column's captions within their
// labels, then any sans face.
class ZeltorFonts {
public:
    // The score column: 12 points, bold.
    static QFont score();
    // "GAME OVER": 36 points, normal weight, drawn in flat colour like the pictures.
    static QFont notice();

    // A caption and the label that shows it: the label's place in the painted device's logical
    // pixels (the window's, or those of a picture the caption is drawn into alone) and the flags
    // by which it lays the caption out (alignment, one line or wrapped at blanks, each blank
    // then breaking the line).
    struct Caption {
        QString text;
        QRect place;
        int flags;
    };

    // No caption is sized below this, in pixels, whatever the face.
    static constexpr int kSmallestPixels = 10;

    // `font` itself where its face is the stored one. Where another face stands in, that face
    // at the largest pixel size not above the font's own, and not below kSmallestPixels, at
    // which every caption, drawn at the device pixel ratio, keeps every letter inside its label
    // (and a wrapped one breaks at each blank), judged from the face's metrics without drawing
    // anything. Measured once for each face, font, set of captions and ratio.
    static QFont fitted(const QFont& font, const std::vector<Caption>& captions, qreal ratio);
};

} // namespace zeltor
