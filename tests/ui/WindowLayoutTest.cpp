#include "ShownWindow.h"
#include "TextInk.h"

#include "qt/PlayField.h"
#include "qt/ZeltorFonts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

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

// A widget's text as drawn, cut down to its ink: what the player reads, wherever it stands.
QImage drawnInk(QWidget& widget, const QRect& area, QRgb background) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(area);
    return image.copy(inkBounds(image, background));
}

// The same text drawn by hand in the given font and colours, cut down to its ink.
QImage referenceInk(const QString& text, const QFont& font, QSize size, QRgb background, QRgb ink) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(ink));
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();
    return image.copy(inkBounds(image, background));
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

// Off an X server (here Qt's offscreen platform, as on Wayland) the field paints through Qt's
// backing store, its inner area no window of its own; on one, UiFractionalScalePaint finds the
// frames going straight to the server.
TEST_F(UiWindowLayout, PlayFieldPaintsThroughQtOffX) {
    EXPECT_FALSE(control<PlayField>("Picture1").sendsFramesStraight());
    EXPECT_TRUE(control("Picture1").findChildren<QWidget*>().isEmpty());
}

// The score column's texts show in the gothic face at 12 points, bold: pixel for pixel the
// same text drawn by hand in that face, and not the same in the face's normal weight or at 11
// points. The buttons keep the default font.
TEST_F(UiWindowLayout, ScoreColumnUsesTheScoreFont) {
    const QFont bold = gothicFace(12, QFont::Bold);
    const QFont normal = gothicFace(12, QFont::Normal);
    const QFont smaller = gothicFace(11, QFont::Bold);
    for (const char* name : {"lblScore", "lblShipleft", "txtHiscore", "txtScore", "txtShipleft"}) {
        SCOPED_TRACE(name);
        QWidget& widget = control(name);
        const bool isLabel = qobject_cast<QLabel*>(&widget) != nullptr;
        const QPalette::ColorRole backRole = isLabel ? QPalette::Button : QPalette::Base;
        const QPalette::ColorRole textRole = isLabel ? QPalette::ButtonText : QPalette::Text;
        const QRgb back = widget.palette().color(backRole).rgb();
        const QRgb fore = widget.palette().color(textRole).rgb();
        // The text boxes' frame lies outside their contents.
        const QRect area = isLabel ? widget.rect() : widget.rect().adjusted(3, 3, -3, -3);
        const QImage drawn = drawnInk(widget, area, back);
        ASSERT_FALSE(drawn.isNull());
        const QString text = shownText(widget);
        EXPECT_EQ(drawn, referenceInk(text, bold, area.size(), back, fore));
        EXPECT_NE(drawn, referenceInk(text, normal, area.size(), back, fore));
        EXPECT_NE(drawn, referenceInk(text, smaller, area.size(), back, fore));
    }
    for (const char* name : {"cmdStart", "cmdClose"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control(name).font(), QApplication::font(&control(name)));
    }
}

// Labels are opaque in the face colour, whatever lies behind them, with their text at the left;
// text boxes show their numbers at the right.
TEST_F(UiWindowLayout, LabelsLeftAlignedAndOpaqueBoxesRightAligned) {
    // A window colour of its own, which an open label would let through.
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    window.setPalette(palette);
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const char* name : {"lblHiscore", "lblScore", "lblShipleft"}) {
        SCOPED_TRACE(name);
        QWidget& label = control(name);
        const QRgb face = label.palette().color(QPalette::Button).rgb();
        ASSERT_NE(face, qRgb(255, 0, 255));
        // Its last row lies under the box below it.
        const QRect place = label.geometry().adjusted(0, 0, 0, -1);
        int windowColour = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                if (shot.pixel(x, y) == qRgb(255, 0, 255)) ++windowColour;
        EXPECT_EQ(windowColour, 0);
        EXPECT_EQ(shot.pixel(place.topRight()), face);
        const QRect ink = inkBounds(shot.copy(place), face);
        ASSERT_TRUE(ink.isValid());
        EXPECT_LE(ink.left(), 2);
        EXPECT_LT(ink.left(), place.width() - 1 - ink.right());
    }
    for (const char* name : {"txtHiscore", "txtScore", "txtShipleft"}) {
        SCOPED_TRACE(name);
        QWidget& box = control(name);
        const QRect inside = box.geometry().adjusted(3, 3, -3, -3);
        const QRect ink = inkBounds(shot.copy(inside), box.palette().color(QPalette::Base).rgb());
        ASSERT_TRUE(ink.isValid());
        EXPECT_GT(ink.left(), inside.width() / 2);
        EXPECT_LE(inside.width() - 1 - ink.right(), 4);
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
