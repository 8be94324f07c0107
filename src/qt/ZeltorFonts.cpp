#include "qt/ZeltorFonts.h"

#include "form/WindowDesign.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace zeltor {

namespace {

// The first of the stored face and the faces that stand in for it, in the window design's
// order, that the font database holds: Qt then loads it at once. Given a list whose first
// faces are missing, Qt asks fontconfig for stand-ins of each missing one before it comes to
// the face it takes, the same face, which costs more than the rest of the captions' fitting.
// Where none of them is installed, the whole list, and Qt's fallback for a sans face.
QStringList gothicFamilies() {
    QStringList families;
    for (const char* family : design::kFontFamilies)
        families << QString::fromUtf8(family);
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families)
        if (installed.contains(family, Qt::CaseInsensitive)) return {family};
    return families;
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

// The lines a label lays the caption out in: one, or where it wraps at blanks, as many words as
// fit in the label's width on each line, as the label breaks them.
QStringList lines(const QFontMetricsF& metrics, const ZeltorFonts::Caption& caption) {
    if (!(caption.flags & Qt::TextWordWrap)) return {caption.text};
    QStringList laid;
    for (const QString& word : caption.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!laid.isEmpty()) {
            const QString longer = laid.back() + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(longer) <= caption.place.width()) {
                laid.back() = longer;
                continue;
            }
        }
        laid.push_back(word);
    }
    return laid;
}

// Whether the caption, laid out in the font as its label lays it out, keeps its letters inside
// the device pixels that the label covers on screen, by the font's metrics: each line's ink ends
// one device pixel short of the label's right and bottom edges, that much being left to the
// hinting and smoothing of the face at the device's size. Where the label wraps its caption at
// blanks, each blank must break the line. The ink's left and top edges are not checked: the
// letters start where the label's left and top edges put them, and a smaller size moves them
// no further in.
bool fits(const QFont& font, const ZeltorFonts::Caption& caption, qreal ratio) {
    const QFontMetricsF metrics(font);
    const QStringList laid = lines(metrics, caption);
    if (caption.flags & Qt::TextWordWrap && laid.size() != caption.text.count(QLatin1Char(' ')) + 1)
        return false;
    const QRectF place(caption.place);
    // The label's last device pixel column and row, as the painter rounds its edges.
    const int right = qRound(place.right() * ratio) - 1;
    const int bottom = qRound(place.bottom() * ratio) - 1;
    qreal baseline = place.top() + metrics.ascent();
    for (const QString& line : laid) {
        const QRectF ink = metrics.tightBoundingRect(line).translated(place.left(), baseline);
        if (static_cast<int>(std::ceil(ink.right() * ratio)) > right) return false;
        if (static_cast<int>(std::ceil(ink.bottom() * ratio)) > bottom) return false;
        baseline += metrics.lineSpacing();
    }
    return true;
}

bool isStoredFace(const QString& family) {
    return design::isStoredFace(family.toStdString());
}

} // namespace

QFont ZeltorFonts::fitted(const QFont& font, const std::vector<Caption>& captions, qreal ratio) {
    const QString face = QFontInfo(font).family();
    if (isStoredFace(face)) return font;
    QString key =
        face + QLatin1Char('\n') + font.toString() + QLatin1Char('\n') + QString::number(ratio);
    for (const Caption& caption : captions)
        key += QStringLiteral("\n%1 %2 %3 %4 %5 %6")
                   .arg(caption.text)
                   .arg(caption.place.x())
                   .arg(caption.place.y())
                   .arg(caption.place.width())
                   .arg(caption.place.height())
                   .arg(caption.flags);
    static QHash<QString, int> measured;
    auto found = measured.find(key);
    if (found == measured.end()) {
        int size = QFontInfo(font).pixelSize();
        for (; size > kSmallestPixels; --size) {
            QFont trying = font;
            trying.setPixelSize(size);
            bool all = true;
            for (const Caption& caption : captions)
                all = all && fits(trying, caption, ratio);
            if (all) break;
        }
        found = measured.insert(key, size);
    }
    if (*found == QFontInfo(font).pixelSize()) return font;
    QFont sized = font;
    sized.setPixelSize(*found);
    return sized;
}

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
