#include "PaintedForm.h"
#include "QtPrinters.h"
#include "TextInk.h"

#include "qt/PlayField.h"
#include "qt/PlayFieldPainter.h"
#include "qt/SpritePictures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace zeltor::test {
namespace {

constexpr int kBorder = 2;
constexpr int kInner = 405;
const QRgb kRed = qRgb(255, 0, 0);
const QRect kGameoverRect(80, 168, 281, 65);

// One sprite of the play field and the picture it shows.
struct Layer {
    const char* name;
    Image& (*image)(ZeltorForm&);
    QImage SpritePictures::*picture;
};

// Back to front, as the window stacks them ("GAME OVER" sits between the enemies and the
// explosions).
const std::vector<Layer> kStack = {
    {"imgShip", [](ZeltorForm& f) -> Image& { return f.imgShip; }, &SpritePictures::ship},
    {"imgBeem", [](ZeltorForm& f) -> Image& { return f.imgBeem; }, &SpritePictures::beem},
    {"imgEnemy(0)", [](ZeltorForm& f) -> Image& { return f.imgEnemy(0); }, &SpritePictures::enemy},
    {"imgEnemy(1)", [](ZeltorForm& f) -> Image& { return f.imgEnemy(1); }, &SpritePictures::enemy},
    {"imgEnemy(2)", [](ZeltorForm& f) -> Image& { return f.imgEnemy(2); }, &SpritePictures::enemy},
    {"imgEnemy(3)", [](ZeltorForm& f) -> Image& { return f.imgEnemy(3); }, &SpritePictures::enemy},
    {"imgEnemy(4)", [](ZeltorForm& f) -> Image& { return f.imgEnemy(4); }, &SpritePictures::enemy},
    {"imgEnemyBom", [](ZeltorForm& f) -> Image& { return f.imgEnemyBom; },
     &SpritePictures::enemyBom},
    {"imgShipBom", [](ZeltorForm& f) -> Image& { return f.imgShipBom; }, &SpritePictures::shipBom},
};

// The play field widget on its own, grabbed as the screen would show it.
class UiPlayFieldPaint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pictures.starfield.isNull());
        ASSERT_FALSE(pictures.enemy.isNull());
        field.resize(409, 409);
    }

    QImage grab() { return field.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void show(const Layer& layer, float left, float top) {
        Image& image = layer.image(painted.form);
        image.Left = left;
        image.Top = top;
        image.Visible = true;
    }

    // The inner-area pixel (x, y) of a grabbed image.
    static QRgb inner(const QImage& shot, int x, int y) {
        return shot.pixel(kBorder + x, kBorder + y);
    }

    // Whether the picture shows unchanged with its top-left at inner-area pixel `at`, as far
    // as `area` of the picture reaches.
    static bool shows(const QImage& shot, QPoint at, const QImage& picture, QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (inner(shot, at.x() + x, at.y() + y) != picture.pixel(x, y)) return false;
        return true;
    }

    SpritePictures pictures = SpritePictures::builtIn();
    PaintedForm painted;
    PlayField field{painted.form, nullptr};
};

// With every sprite hidden the inner area shows the starfield from its top-left, one picture
// pixel to a screen pixel, and the starfield's extra columns and rows never cover the border.
TEST_F(UiPlayFieldPaint, StarfieldFillsTheInnerAreaInsideTheBorder) {
    const QImage shot = grab();
    EXPECT_TRUE(shows(shot, {0, 0}, pictures.starfield, {0, 0, kInner, kInner}));

    QFrame plain;
    plain.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    plain.setLineWidth(kBorder);
    plain.resize(409, 409);
    const QImage frame = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 409; ++i)
        for (int edge : {0, 1, 407, 408}) {
            ASSERT_EQ(shot.pixel(edge, i), frame.pixel(edge, i)) << "column " << edge;
            ASSERT_EQ(shot.pixel(i, edge), frame.pixel(i, edge)) << "row " << edge;
        }
}

// Each sprite hides the one behind it completely, black background and all, in the stacking
// order; over stars too.
TEST_F(UiPlayFieldPaint, EachSpriteCoversTheOneBehindIt) {
    for (std::size_t front = 1; front < kStack.size(); ++front) {
        const Layer& back = kStack[front - 1];
        const Layer& ahead = kStack[front];
        SCOPED_TRACE(std::string(ahead.name) + " over " + back.name);
        PaintedForm fresh;
        PlayField view(fresh.form, nullptr);
        view.resize(409, 409);
        for (const Layer* layer : {&back, &ahead}) {
            Image& image = layer->image(fresh.form);
            image.Left = 1200; // pixel 80, 80: over two stars
            image.Top = 1200;
            image.Visible = true;
        }
        const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& picture = pictures.*(ahead.picture);
        EXPECT_TRUE(shows(shot, {80, 80}, picture, picture.rect()));
    }
}

// "GAME OVER" lies over the last enemy and under the enemy's explosion.
TEST_F(UiPlayFieldPaint, GameoverLiesBetweenEnemiesAndExplosions) {
    painted.form.lblGameover.Visible = true;
    show(kStack[6], 1500, 2550); // imgEnemy(4) at pixel 100, 170, behind the "G"
    QImage shot = grab();
    int redOnEnemy = 0;
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 41; ++x) {
            const QRgb seen = inner(shot, 100 + x, 170 + y);
            if (seen == kRed)
                ++redOnEnemy;
            else
                EXPECT_EQ(seen, pictures.enemy.pixel(x, y)) << x << ", " << y;
        }
    EXPECT_GT(redOnEnemy, 0);

    show(kStack[7], 1500, 2550); // imgEnemyBom over both
    shot = grab();
    EXPECT_TRUE(shows(shot, {100, 170}, pictures.enemyBom, pictures.enemyBom.rect()));
}

// A sprite reaching past the inner area is cut off at its edge and leaves the border alone.
TEST_F(UiPlayFieldPaint, SpritesAreClippedAtTheInnerArea) {
    const QImage before = grab();
    const struct {
        const char* where;
        float left, top;
        QPoint at;
        QRect inside; // the part of the picture still inside
    } cases[] = {
        {"right edge", 6000, 1500, {400, 100}, {0, 0, 5, 51}},
        {"bottom edge", 1500, 5850, {100, 390}, {0, 0, 41, 15}},
        {"corner", 6000, 5850, {400, 390}, {0, 0, 5, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        PaintedForm fresh;
        PlayField view(fresh.form, nullptr);
        view.resize(409, 409);
        fresh.form.imgEnemy(0).Left = c.left;
        fresh.form.imgEnemy(0).Top = c.top;
        fresh.form.imgEnemy(0).Visible = true;
        const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shows(shot, c.at, pictures.enemy, c.inside));
        QRegion outside(shot.rect());
        outside -= QRect(kBorder, kBorder, kInner, kInner);
        for (const QRect& part : outside)
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    ASSERT_EQ(shot.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
    }
}

// "GAME OVER" is pure red letters, left-aligned in its label; everywhere else, between the
// letters too, the starfield shows with its stars.
TEST_F(UiPlayFieldPaint, GameoverIsRedLettersOverTheStarfield) {
    painted.form.lblGameover.Visible = true;
    const QImage shot = grab();
    int red = 0;
    int starsShowing = 0;
    int leftmostRed = kInner;
    for (int y = 0; y < kInner; ++y)
        for (int x = 0; x < kInner; ++x) {
            const QRgb seen = inner(shot, x, y);
            const QRgb sky = pictures.starfield.pixel(x, y);
            if (kGameoverRect.contains(x, y) && seen == kRed) {
                ++red;
                leftmostRed = std::min(leftmostRed, x);
                continue;
            }
            ASSERT_EQ(seen, sky) << x << ", " << y;
            if (kGameoverRect.contains(x, y) && sky != qRgb(0, 0, 0)) ++starsShowing;
        }
    EXPECT_GT(red, 1000) << "nine letters 36 points high";
    EXPECT_GT(starsShowing, 0);
    EXPECT_LT(leftmostRed, kGameoverRect.left() + 12);
}

// "GAME OVER" shows in the gothic face at 36 points, normal weight, unblended: its red letters
// are pixel for pixel those drawn by hand in that face, and not those of the bold face or of
// 35 points.
TEST_F(UiPlayFieldPaint, GameoverShowsInTheGothicFace) {
    painted.form.lblGameover.Visible = true;
    const QImage shot = grab();
    // Red where the letters are, black elsewhere, over the label's own place.
    QImage letters(kGameoverRect.size(), QImage::Format_RGB32);
    for (int y = 0; y < letters.height(); ++y)
        for (int x = 0; x < letters.width(); ++x) {
            const bool red = inner(shot, kGameoverRect.x() + x, kGameoverRect.y() + y) == kRed;
            letters.setPixel(x, y, red ? kRed : qRgb(0, 0, 0));
        }
    const QImage drawn = letters.copy(inkBounds(letters, qRgb(0, 0, 0)));
    const auto byHand = [](QFont font) {
        font.setStyleStrategy(QFont::NoAntialias);
        QImage image(kGameoverRect.size(), QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(kRed));
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("GAME OVER"));
        painter.end();
        return image.copy(inkBounds(image, qRgb(0, 0, 0)));
    };
    EXPECT_EQ(drawn, byHand(gothicFace(36, QFont::Normal)));
    EXPECT_NE(drawn, byHand(gothicFace(36, QFont::Bold)));
    EXPECT_NE(drawn, byHand(gothicFace(35, QFont::Normal)));
}

// At device pixel ratio 2 each picture pixel becomes a uniform 2 x 2 block, with no blending:
// the painting is the ratio-1 painting scaled by whole pixels.
TEST_F(UiPlayFieldPaint, PaintingStaysSharpAtDevicePixelRatioTwo) {
    ZeltorForm& form = painted.form;
    form.imgShip.Visible = true;
    form.imgShip.Left = 1000; // between pixels 66 and 67
    show(kStack[1], 1500, 3000);
    show(kStack[2], 3000, 600);
    show(kStack[7], 4000, 4000);
    show(kStack[8], 6000, 5900);

    const PlayFieldPainter painter(pictures);
    QImage single(kInner, kInner, QImage::Format_RGB32);
    QImage doubled(2 * kInner, 2 * kInner, QImage::Format_RGB32);
    doubled.setDevicePixelRatio(2);
    for (QImage* target : {&single, &doubled}) {
        target->fill(Qt::gray);
        QPainter on(target);
        painter.paint(on, form);
    }
    for (int y = 0; y < 2 * kInner; ++y)
        for (int x = 0; x < 2 * kInner; ++x)
            ASSERT_EQ(doubled.pixel(x, y), single.pixel(x / 2, y / 2)) << x << ", " << y;
}

// A repaint of part of the field, one rectangle at a time, gives there exactly what a whole
// repaint gives, and touches nothing else: sprites cut by a rectangle's edge, a sprite reaching
// past the inner area, "GAME OVER" half inside, at ratios 1 and 2.
TEST_F(UiPlayFieldPaint, PartialRepaintMatchesTheWholePaintingInsideItsRectangles) {
    ZeltorForm& form = painted.form;
    show(kStack[0], 2880, 5040);
    show(kStack[2], 1500, 2550); // under the "G" of "GAME OVER"
    show(kStack[4], 6000, 600);  // past the right edge
    show(kStack[8], 2900, 5100); // over the ship
    form.lblGameover.Visible = true;
    QRegion part;
    part += QRect(190, 330, 20, 80); // the ship's middle and the explosion, down past the edge
    part += QRect(90, 160, 30, 30);  // the enemy's corner and a letter
    part += QRect(395, 20, 30, 30);  // the enemy past the edge, and beyond the inner area
    const PlayFieldPainter painter(pictures);
    for (int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        QImage whole(kInner * ratio, kInner * ratio, QImage::Format_RGB32);
        QImage partial(kInner * ratio, kInner * ratio, QImage::Format_RGB32);
        for (QImage* target : {&whole, &partial}) {
            target->setDevicePixelRatio(ratio);
            target->fill(Qt::gray);
        }
        {
            QPainter on(&whole);
            painter.paint(on, form);
        }
        {
            QPainter on(&partial);
            painter.paint(on, form, part);
        }
        const QRegion inside = part.intersected(QRect(0, 0, kInner, kInner));
        for (int y = 0; y < kInner * ratio; ++y)
            for (int x = 0; x < kInner * ratio; ++x) {
                const QRgb expected = inside.contains(QPoint(x / ratio, y / ratio))
                                          ? whole.pixel(x, y)
                                          : QColor(Qt::gray).rgb();
                ASSERT_EQ(partial.pixel(x, y), expected) << x << ", " << y;
            }
    }
}

} // namespace
} // namespace zeltor::test
