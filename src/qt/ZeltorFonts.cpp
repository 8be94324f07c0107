#include "qt/ZeltorFonts.h"

#include "form/WindowDesign.h"

#include <QStringList>

namespace zeltor {

namespace {

QFont gothic(int points, int weight) {
    QFont font;
    font.setFamilies({QString::fromUtf8(design::kScoreFontFamily), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QString::fromUtf8("IPA Pゴシック")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace

QFont ZeltorFonts::score() {
    return gothic(design::kScoreFontPoints, design::kScoreFontWeight);
}

QFont ZeltorFonts::notice() {
    QFont font = gothic(design::kNoticeFontPoints, design::kNoticeFontWeight);
    // No blended edge pixels: the letters are pure red and the sky shows between them.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace zeltor
