#include "ShownWindow.h"

#include "qt/ZeltorFonts.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace zeltor::test {
namespace {

struct StoredControl {
    const char* name;
    QRect pixels; // left, top, width, height in the client area
    const char* text;
};

// The window's stored description in pixels, written out independently of the code's tables.
const std::vector<StoredControl> kControls = {
    {"Picture1", {16, 8, 409, 409}, ""},       {"lblHiscore", {440, 24, 57, 41}, "HIGH SCORE"},
    {"txtHiscore", {440, 64, 57, 25}, "0"},    {"lblScore", {440, 112, 57, 25}, "SCORE"},
    {"txtScore", {440, 136, 57, 25}, "0"},     {"lblShipleft", {440, 200, 57, 25}, "LEFT"},
    {"txtShipleft", {440, 224, 57, 25}, "3"},  {"cmdStart", {440, 352, 57, 33}, "START"},
    {"cmdClose", {440, 400, 57, 33}, "CLOSE"},
};

QString shownText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(&widget)) return box->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    return {};
}

// The number of separate bands of rows that hold ink, i.e. lines of text, in a widget's image.
int textLines(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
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

using UiWindowLayout = ShownWindow;

// The window is "Zeltor" with a 502 x 448 client area and the program's icon.
TEST_F(UiWindowLayout, WindowHasItsCaptionClientSizeAndIcon) {
    EXPECT_EQ(window.windowTitle(), "Zeltor");
    EXPECT_EQ(window.size(), QSize(502, 448));
    const QList<QSize> sizes = window.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32))) << sizes.size() << " icon sizes";
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
}

// Every control stands at its stored place with its stored size and shows its initial text.
TEST_F(UiWindowLayout, EveryControlAtItsStoredPlaceWithItsText) {
    for (const StoredControl& stored : kControls) {
        SCOPED_TRACE(stored.name);
        QWidget& widget = control(stored.name);
        EXPECT_EQ(widget.geometry(), stored.pixels);
        EXPECT_EQ(shownText(widget), QString::fromLatin1(stored.text));
        EXPECT_TRUE(widget.isVisible());
    }
}

// Resizing or maximising the window moves and resizes no control: there is no layout.
TEST_F(UiWindowLayout, ResizingAndMaximisingMoveNothing) {
    EXPECT_LT(window.minimumWidth(), window.maximumWidth()) << "the frame must be sizable";
    window.resize(800, 600);
    window.showMaximized();
    QApplication::processEvents();
    for (const StoredControl& stored : kControls) {
        SCOPED_TRACE(stored.name);
        EXPECT_EQ(control(stored.name).geometry(), stored.pixels);
    }
}

// The play field has a 2-pixel border around a 405 x 405 inner area.
TEST_F(UiWindowLayout, PlayFieldInnerAreaIs405Square) {
    EXPECT_EQ(control("Picture1").contentsRect(), QRect(2, 2, 405, 405));
}

// The score column uses the score font; the buttons keep the default font.
TEST_F(UiWindowLayout, ScoreColumnUsesTheScoreFont) {
    for (const char* name :
         {"lblHiscore", "txtHiscore", "lblScore", "txtScore", "lblShipleft", "txtShipleft"}) {
        SCOPED_TRACE(name);
        const QFont font = control(name).font();
        EXPECT_EQ(font.families().value(0), QString::fromUtf8("ＭＳ Ｐゴシック"));
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut());
        // One of the named faces is installed (fonts-ipafont-gothic) and is the one used.
        const QFontInfo used(font);
        EXPECT_TRUE(font.families().contains(used.family())) << used.family().toStdString();
        EXPECT_FALSE(used.fixedPitch());
    }
    for (const char* name : {"cmdStart", "cmdClose"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control(name).font(), QApplication::font(&control(name)));
    }
    const QFont notice = ZeltorFonts::notice();
    EXPECT_EQ(notice.pointSize(), 36);
    EXPECT_EQ(notice.weight(), QFont::Normal);
    EXPECT_EQ(notice.families(), ZeltorFonts::score().families());
}

// Labels are left-aligned and opaque; text boxes are right-aligned.
TEST_F(UiWindowLayout, LabelsLeftAlignedAndOpaqueBoxesRightAligned) {
    for (const char* name : {"lblHiscore", "lblScore", "lblShipleft"}) {
        SCOPED_TRACE(name);
        const auto& label = control<QLabel>(name);
        EXPECT_TRUE(label.alignment() & Qt::AlignLeft);
        EXPECT_TRUE(label.autoFillBackground());
    }
    for (const char* name : {"txtHiscore", "txtScore", "txtShipleft"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(control<QLineEdit>(name).alignment() & Qt::AlignRight);
    }
}

// "HIGH SCORE" breaks onto two lines inside its label; "SCORE" and "LEFT" keep one line each.
TEST_F(UiWindowLayout, HighScoreCaptionTakesTwoLines) {
    EXPECT_EQ(textLines(control("lblHiscore")), 2);
    EXPECT_EQ(textLines(control("lblScore")), 1);
    EXPECT_EQ(textLines(control("lblShipleft")), 1);
}

// Each label overlaps the box below it by one pixel row, and the box covers that row.
TEST_F(UiWindowLayout, BoxesCoverTheLabelsLastRow) {
    const struct {
        const char* label;
        const char* box;
    } pairs[] = {
        {"lblHiscore", "txtHiscore"}, {"lblScore", "txtScore"}, {"lblShipleft", "txtShipleft"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.label);
        const QRect label = control(pair.label).geometry();
        const QRect box = control(pair.box).geometry();
        ASSERT_EQ(label.bottom(), box.top());
        const QPoint shared(box.left() + 1, box.top());
        EXPECT_EQ(window.childAt(shared), &control(pair.box));
    }
}

} // namespace
} // namespace zeltor::test
