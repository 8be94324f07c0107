#include "qt/ZeltorFonts.h"

#include "form/WindowDesign.h"

#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cmath>

namespace zeltor {

namespace {

// The stored face, then the faces that stand in for it, in the window design's order.
QStringList gothicFamilies() {
    QStringList families;
    for (const char* family : design::kFontFamilies)
        families << QString::fromUtf8(family);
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

// Whether the caption, drawn in the font as its label lays it out but without the label's clip,
// leaves ink only on device pixels wholly inside the label. The canvas leaves room for ink that
// spills out on every side, as much as the label is high (more than the gap between two
// letters), and keeps coverage only: it lives for a moment, but a peak of memory stays a peak.
bool fits(const QFont& font, const ZeltorFonts::Caption& caption, qreal ratio) {
    const QSize label = caption.label;
    const int room = label.height();
    const QPoint at(room, room);
    QImage canvas(static_cast<int>(std::ceil((label.width() + 2 * room) * ratio)),
                  static_cast<int>(std::ceil(3 * label.height() * ratio)), QImage::Format_Alpha8);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(0);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(at, label), caption.flags | Qt::TextDontClip, caption.text);
    }
    const int left = static_cast<int>(std::ceil(at.x() * ratio));
    const int top = static_cast<int>(std::ceil(at.y() * ratio));
    const int right = static_cast<int>(std::floor((at.x() + label.width()) * ratio));
    const int bottom = static_cast<int>(std::floor((at.y() + label.height()) * ratio));
    for (int y = 0; y < canvas.height(); ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = 0; x < canvas.width(); ++x)
            if (row[x] != 0 && (x < left || x >= right || y < top || y >= bottom)) return false;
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
        key += QStringLiteral("\n%1 %2 %3 %4")
                   .arg(caption.text)
                   .arg(caption.label.width())
                   .arg(caption.label.height())
                   .arg(caption.flags);
    static QHash<QString, int> measured;
    auto found = measured.find(key);
    if (found == measured.end()) {
        int size = QFontInfo(font).pixelSize();
        for (; size > 1; --size) {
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
