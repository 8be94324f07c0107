#include "PaintedForm.h"
#include "ShownWindow.h"
#include "TextInk.h"

#include "qt/PlayField.h"
#include "qt/PlayFieldPainter.h"
#include "qt/ZeltorFonts.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace zeltor::test {
namespace {

// Every letter of every caption shows, whichever face stands in for "ＭＳ Ｐゴシック": run with
// the system's fonts (IPA P Gothic stands in), with the IPA faces hidden (Liberation Sans) and
// with Liberation hidden too (DejaVu Sans). Once Liberation Sans cut off the R of "GAME OVER"
// and DejaVu Sans the final E of both "SCORE" labels.
using UiCaptionFit = ShownWindow;

const QRgb kPaper = qRgb(255, 255, 255);

// The caption drawn in the font as a label of `size` lays it out, without the label's clip and
// with as much room again on every side: the ink in device pixels, from the label's top left.
QRect freeInk(const QFont& font, const QString& caption, QSize size, int flags, qreal ratio,
              bool antialias = true) {
    QImage paper(static_cast<int>(std::ceil(3 * size.width() * ratio)),
                 static_cast<int>(std::ceil(3 * size.height() * ratio)), QImage::Format_RGB32);
    paper.setDevicePixelRatio(ratio);
    paper.fill(kPaper);
    {
        QPainter painter(&paper);
        painter.setRenderHint(QPainter::TextAntialiasing, antialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(size.width(), size.height()), size), flags | Qt::TextDontClip,
                         caption);
    }
    return inkBounds(paper, kPaper)
        .translated(-qRound(size.width() * ratio), -qRound(size.height() * ratio));
}

QRect deviceRect(QSize size, qreal ratio) {
    return {0, 0, static_cast<int>(std::floor(size.width() * ratio)),
            static_cast<int>(std::floor(size.height() * ratio))};
}

bool storedFace(const QFont& font) {
    return QFontInfo(font).family() == QString::fromUtf8("ＭＳ Ｐゴシック");
}

// Each score label shows its whole caption, and the column's face is as large as it can be: a
// pixel more and some caption would spill out of its label.
TEST_F(UiCaptionFit, ScoreLabelsShowEveryLetter) {
    const char* names[] = {"lblHiscore", "lblScore", "lblShipleft"};
    bool largerSpills = false;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto& label = control<QLabel>(name);
        const qreal ratio = label.devicePixelRatioF();
        const int flags = static_cast<int>(label.alignment()) | Qt::TextWordWrap;
        const QRect ink = freeInk(label.font(), label.text(), label.size(), flags, ratio);
        EXPECT_TRUE(deviceRect(label.size(), ratio).contains(ink))
            << QFontInfo(label.font()).family().toStdString() << " "
            << QFontInfo(label.font()).pixelSize() << " px: ink " << ink.x() << ", " << ink.y()
            << ", " << ink.width() << " x " << ink.height();

        // The label on screen shows that same ink: nothing of it is cut off.
        const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(inkBounds(shown, shown.pixel(shown.width() - 1, shown.height() - 1)), ink);

        QFont larger = label.font();
        larger.setPixelSize(QFontInfo(label.font()).pixelSize() + 1);
        const QRect largerInk = freeInk(larger, label.text(), label.size(), flags, ratio);
        largerSpills = largerSpills || !deviceRect(label.size(), ratio).contains(largerInk);
    }
    const QFont& used = control<QLabel>("lblScore").font();
    if (QFontInfo(used).pixelSize() < QFontInfo(ZeltorFonts::score()).pixelSize()) {
        EXPECT_TRUE(largerSpills) << "a larger size would have fitted";
    }
    for (const char* box : {"txtHiscore", "txtScore", "txtShipleft"})
        EXPECT_EQ(control(box).font(), used) << box << ": one face and size for the column";
}

// "GAME OVER" shows its whole caption on one line, as large as it fits.
TEST_F(UiCaptionFit, GameoverShowsEveryLetter) {
    PaintedForm painted;
    PlayField field(painted.form, nullptr);
    field.resize(409, 409);
    const qreal ratio = field.devicePixelRatioF();
    const QSize size(281, 65);
    const QRect label(qRound((2 + 80) * ratio), qRound((2 + 168) * ratio), qRound(281 * ratio),
                      qRound(65 * ratio));
    painted.form.lblGameover.Visible = true;
    const QImage shot = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage red(label.size(), QImage::Format_RGB32);
    red.fill(kPaper);
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            if (shot.pixel(label.topLeft() + QPoint(x, y)) == qRgb(255, 0, 0))
                red.setPixel(x, y, qRgb(255, 0, 0));

    const QString caption = QStringLiteral("GAME OVER");
    const QFont font = PlayFieldPainter().noticeFont(caption, ratio);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    const QRect ink = freeInk(font, caption, size, flags, ratio, false);
    EXPECT_TRUE(deviceRect(size, ratio).contains(ink))
        << QFontInfo(font).family().toStdString() << " " << QFontInfo(font).pixelSize()
        << " px: ink " << ink.x() << ", " << ink.y() << ", " << ink.width() << " x "
        << ink.height();
    EXPECT_EQ(inkBounds(red, kPaper), ink) << "the field shows all of it";
    EXPECT_EQ(textLines(red, kPaper), 1);

    if (!storedFace(font) &&
        QFontInfo(font).pixelSize() < QFontInfo(ZeltorFonts::notice()).pixelSize()) {
        QFont larger = font;
        larger.setPixelSize(QFontInfo(font).pixelSize() + 1);
        EXPECT_FALSE(
            deviceRect(size, ratio).contains(freeInk(larger, caption, size, flags, ratio, false)))
            << "a larger size would have fitted";
    }
}

} // namespace
} // namespace zeltor::test
