#include "qt/ZeltorFonts.h"

#include "form/WindowDesign.h"

#include <QStringList>

namespace zeltor {

namespace {

// The stored face under both of its names, then the faces that stand in for it, in the order
// in which they keep to the stored control sizes: the Japanese proportional gothics, whose
// Latin letters are as narrow as the stored face's, then the faces with Arial's metrics, in
// which "SCORE" still fits its label on one line, and DejaVu Sans, wider still, last.
QStringList gothicFamilies() {
    return {QString::fromUtf8(design::kScoreFontFamily),
            QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"),
            QString::fromUtf8("IPA Pゴシック"),
            QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic"),
            QStringLiteral("Liberation Sans"),
            QStringLiteral("Arimo"),
            QStringLiteral("Arial"),
            QStringLiteral("DejaVu Sans")};
}

QFont gothic(int points, int weight) {
    QFont font;
    font.setFamilies(gothicFamilies());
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
