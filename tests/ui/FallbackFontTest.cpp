#include "PaintedForm.h"
#include "ShownWindow.h"
#include "TextInk.h"

#include "form/WindowDesign.h"
#include "qt/PlayField.h"
#include "qt/ZeltorFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

namespace zeltor::test {
namespace {

// Run with the IPA fonts hidden from fontconfig (FONTCONFIG_FILE=no-ipa-fonts.conf): the
// window as it looks where "ＭＳ Ｐゴシック" and its Debian stand-in are both missing.
class UiFallbackFont : public ShownWindow {
protected:
    void SetUp() override {
        for (const QString& family : QFontDatabase::families())
            ASSERT_FALSE(family.startsWith(QLatin1String("IPA"))) << "IPA fonts not hidden";
        ShownWindow::SetUp();
    }
};

// A face of the window's own list stands in, not whatever face fontconfig offers: the first of
// the list that is installed, in the list's order.
TEST_F(UiFallbackFont, ANamedFaceStandsIn) {
    QString first;
    for (const char* family : design::kFontFamilies)
        if (first.isEmpty() &&
            QFontDatabase::families().contains(QString::fromUtf8(family), Qt::CaseInsensitive))
            first = QString::fromUtf8(family);
    for (const QFont& font : {ZeltorFonts::score(), ZeltorFonts::notice()}) {
        const QString used = QFontInfo(font).family();
        SCOPED_TRACE(used.toStdString());
        EXPECT_EQ(used, first);
        EXPECT_NE(used, QLatin1String("DejaVu Sans")) << "the widest face, the last resort";
    }
}

// "SCORE" and "LEFT" fit their labels on one line, "HIGH SCORE" breaks onto two.
TEST_F(UiFallbackFont, ScoreCaptionsKeepTheirLinesInTheirLabels) {
    const struct {
        const char* name;
        int lines;
    } labels[] = {{"lblHiscore", 2}, {"lblScore", 1}, {"lblShipleft", 1}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.name);
        auto& widget = control<QLabel>(label.name);
        EXPECT_EQ(textLines(widget), label.lines);
        const QFontMetrics metrics(widget.font());
        for (const QString& word : widget.text().split(QLatin1Char(' ')))
            EXPECT_LE(metrics.horizontalAdvance(word), widget.width()) << word.toStdString();
    }
}

// "GAME OVER" shows on one line from the label's left edge, cut off at its right edge if the
// face is too wide, never broken onto a second line.
TEST_F(UiFallbackFont, GameoverKeepsOneLine) {
    PaintedForm painted;
    PlayField field(painted.form, nullptr);
    field.resize(409, 409);
    const QImage sky = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    painted.form.lblGameover.Visible = true;
    const QImage shot = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect label(2 + 80, 2 + 168, 281, 65);

    QImage red(label.size(), QImage::Format_RGB32);
    red.fill(Qt::black);
    int leftmost = label.width();
    int rightmost = -1;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            if (shot.pixel(label.topLeft() + QPoint(x, y)) == qRgb(255, 0, 0)) {
                red.setPixel(x, y, qRgb(255, 0, 0));
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_EQ(textLines(red, qRgb(0, 0, 0)), 1);
    EXPECT_LT(leftmost, 12);
    // "OVER" on the same line, reaching the label's far end: "GAME" alone ends mid-label.
    EXPECT_GT(rightmost, 250);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!label.contains(x, y)) {
                ASSERT_EQ(shot.pixel(x, y), sky.pixel(x, y)) << x << ", " << y;
            }
}

} // namespace
} // namespace zeltor::test
