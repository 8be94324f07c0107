#pragma once

#include <QFont>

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
};

} // namespace zeltor
