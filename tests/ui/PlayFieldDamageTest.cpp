#include "EveryRatio.h"
#include "PaintedForm.h"
#include "QtPrinters.h"

#include "qt/DeviceGrid.h"
#include "qt/PlayFieldDamage.h"
#include "qt/PlayFieldPainter.h"
#include "qt/RectBands.h"
#include "qt/TwipsToPixels.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace zeltor::test {
namespace {

// The device pixels of a region's rectangles within `bounds`, the empty ones left out: what the
// field sends, worked out through QRegion.
std::vector<QRect> devicePixelsOfRegion(const QRegion& region, qreal ratio, const QRect& bounds) {
    std::vector<QRect> areas;
    for (const QRect& rect : region)
        if (const QRect area = DeviceGrid::devicePixels(rect, ratio).intersected(bounds);
            !area.isEmpty())
            areas.push_back(area);
    return areas;
}

bool byPlace(const QRect& a, const QRect& b) {
    return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
}

// Only what moved, appeared or vanished on screen is repainted, at its old and new rectangles;
// while nothing visible changes, nothing is repainted.
TEST(UiPlayFieldDamage, RepaintsOnlyTheOldAndNewRectanglesOfWhatChanged) {
    const struct {
        const char* what;
        std::function<void(ZeltorForm&)> change;
        std::vector<QRect> damaged;
    } cases[] = {
        {"nothing", [](ZeltorForm&) {}, {}},
        {"ship shown", [](ZeltorForm& f) { f.imgShip.Visible = true; }, {{192, 336, 41, 51}}},
        {"enemy shown and moved",
         [](ZeltorForm& f) {
             f.imgEnemy(3).Left = 600;
             f.imgEnemy(3).Top = 0;
             f.imgEnemy(3).Visible = true;
         },
         {{40, 0, 41, 51}}},
        {"hidden enemy moved", [](ZeltorForm& f) { f.imgEnemy(1).Left += 200; }, {}},
        {"hidden beam hidden again", [](ZeltorForm& f) { f.imgBeem.Visible = false; }, {}},
        {"GAME OVER shown",
         [](ZeltorForm& f) { f.lblGameover.Visible = true; },
         {{80, 168, 281, 65}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaintedForm painted;
        PlayFieldDamage damage(painted.form);
        c.change(painted.form);
        std::vector<QRect> damaged = damage.changes(painted.form);
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_TRUE(damage.changes(painted.form).empty()) << "the change is reported once";
    }
}

// A visible sprite that moves gives its old and new rectangles; one that stays within the same
// pixel, or is written back to its own place, gives none.
TEST(UiPlayFieldDamage, MovingSpriteGivesOldAndNewRectangles) {
    PaintedForm painted;
    Image& ship = painted.form.imgShip;
    ship.Visible = true;
    PlayFieldDamage damage(painted.form);

    ship.Left = 2880;
    EXPECT_TRUE(damage.changes(painted.form).empty());
    ship.Left = 2894; // still pixel 192
    EXPECT_TRUE(damage.changes(painted.form).empty());

    ship.Left = 2680;
    ship.Top = 4840;
    std::vector<QRect> damaged = damage.changes(painted.form);
    std::sort(damaged.begin(), damaged.end(), byPlace);
    const std::vector<QRect> expected = {{178, 322, 41, 51}, {192, 336, 41, 51}};
    EXPECT_EQ(damaged, expected);

    ship.Visible = false;
    EXPECT_EQ(damage.changes(painted.form), std::vector<QRect>({{178, 322, 41, 51}}));
}

// A repaint rectangle at a fractional device pixel ratio reaches two device pixels or more
// beyond what changed; at a whole ratio it is what changed.
TEST(UiPlayFieldDamage, DeviceGridCoversTwoDevicePixelsMore) {
    for (const qreal ratio : {1.0, 2.0, 3.0, 1.1, 1.25, 1.33, 1.5, 2.5, 0.75}) {
        SCOPED_TRACE(ratio);
        const DeviceGrid grid = DeviceGrid::at(ratio);
        for (const QRect& rect : {QRect(18, 10, 41, 51), QRect(-3, -2, 5, 11)}) {
            const QRect cover = grid.cover(rect);
            if (ratio == std::floor(ratio)) {
                EXPECT_EQ(cover, rect);
                continue;
            }
            const int margin = cover.left() - rect.left();
            EXPECT_EQ(cover, rect.adjusted(margin, margin, -margin, -margin));
            EXPECT_GE(-margin * ratio, 2.0);
            EXPECT_GE(-margin, 2);
            EXPECT_LE(-margin, 3) << "no more than needed";
        }
    }
}

// The field as the window holds it: the inner area at its place in the window, on a device of
// that ratio, around it a colour that no picture has.
class FieldOnDevice {
public:
    FieldOnDevice(qreal ratio, const ZeltorForm& form, const PlayFieldPainter& painter)
        : ratio_(ratio), form_(form), painter_(painter), shown_(whole()) {}

    // What the window shows after a frame: the paint of the damaged region, as Qt's backing store
    // keeps it, clipped to the device pixels of that region as Qt rounds them.
    void repaint(const QRegion& inWindow) {
        QImage painted = shown_;
        paintInto(painted, inWindow.translated(-kInner));
        const QRegion device = QTransform::fromScale(ratio_, ratio_).map(inWindow);
        for (const QRect& rect : device)
            for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), shown_.height() - 1);
                 ++y)
                for (int x = std::max(rect.left(), 0);
                     x <= std::min(rect.right(), shown_.width() - 1); ++x)
                    shown_.setPixel(x, y, painted.pixel(x, y));
    }

    // The device pixels in which the field shown differs from the field painted whole.
    int strayPixels() const {
        const QImage full = whole();
        int stray = 0;
        for (int y = 0; y < full.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(full.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(shown_.constScanLine(y));
            for (int x = 0; x < full.width(); ++x)
                stray += a[x] != b[x];
        }
        return stray;
    }

    // The inner area's top left in the window: the play field's place and its border.
    static constexpr QPoint kInner{18, 10};

private:
    QImage whole() const {
        QImage image(qRound(440 * ratio_), qRound(430 * ratio_), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio_);
        image.fill(qRgb(1, 2, 3));
        paintInto(image, QRegion(innerAreaRect()));
        return image;
    }

    void paintInto(QImage& image, const QRegion& inField) const {
        QPainter painter(&image);
        painter.translate(kInner);
        painter_.paint(painter, form_, inField);
    }

    qreal ratio_;
    const ZeltorForm& form_;
    const PlayFieldPainter& painter_;
    QImage shown_;
};

// At every ratio, not only at those where logical edges fall on device pixel edges, the field
// repainted only where things changed shows the same device pixels as the field painted whole:
// each frame moves, shows and hides random sprites and "GAME OVER" by random steps, to places
// partly outside the inner area too. Once the enemies left one-device-pixel streaks at 1.2, 1.3
// and 1.33, where the repaint rectangles missed a column the pictures had touched.
TEST(UiPlayFieldDamage, PartialRepaintsShowTheWholePaintAtEveryRatio) {
    const PlayFieldPainter painter;
    for (const qreal ratio : everyRatio()) {
        SCOPED_TRACE(ratio);
        PaintedForm painted;
        ZeltorForm& form = painted.form;
        PlayFieldDamage damage(form);
        FieldOnDevice field(ratio, form, painter);
        const DeviceGrid grid = DeviceGrid::at(ratio);
        std::mt19937 random(static_cast<unsigned>(ratio * 1000));
        std::vector<Image*> sprites = {&form.imgShip, &form.imgBeem, &form.imgEnemyBom,
                                       &form.imgShipBom};
        for (Image& enemy : form.imgEnemy)
            sprites.push_back(&enemy);
        for (int frame = 0; frame < 8; ++frame) {
            for (Image* sprite : sprites) {
                if (random() % 3 == 0) continue;
                sprite->Visible = random() % 4 != 0;
                // Small steps and jumps, in twips, so that places fall between pixels too.
                const bool jump = random() % 4 == 0;
                const int reach = jump ? 6400 : 200;
                sprite->Left =
                    std::clamp(sprite->Left + static_cast<float>(
                                                  static_cast<int>(random() % (2 * reach)) - reach),
                               -600.0F, 6300.0F);
                sprite->Top =
                    std::clamp(sprite->Top + static_cast<float>(
                                                 static_cast<int>(random() % (2 * reach)) - reach),
                               -600.0F, 6300.0F);
            }
            form.lblGameover.Visible = random() % 5 == 0;
            field.repaint(grid.cover(damage.changes(form)).translated(FieldOnDevice::kInner));
            ASSERT_EQ(field.strayPixels(), 0) << "frame " << frame;
        }
    }
}

// The moves of a frame: random sprites shown, hidden and moved by random steps (in twips, so that
// places fall between pixels too), to places partly outside the inner area too, and "GAME OVER"
// shown now and then.
void moveAtRandom(ZeltorForm& form, std::mt19937& random) {
    std::vector<Image*> sprites = {&form.imgShip, &form.imgBeem, &form.imgEnemyBom,
                                   &form.imgShipBom};
    for (Image& enemy : form.imgEnemy)
        sprites.push_back(&enemy);
    for (Image* sprite : sprites) {
        if (random() % 3 == 0) continue;
        sprite->Visible = random() % 4 != 0;
        const int reach = random() % 4 == 0 ? 6400 : 200;
        const auto step = [&] {
            return static_cast<float>(static_cast<int>(random() % (2 * reach)) - reach);
        };
        sprite->Left = std::clamp(sprite->Left + step(), -600.0F, 6300.0F);
        sprite->Top = std::clamp(sprite->Top + step(), -600.0F, 6300.0F);
    }
    form.lblGameover.Visible = random() % 5 == 0;
}

// The inner area painted whole through a painter.
QImage paintedWhole(const PlayFieldPainter& painter, const ZeltorForm& form, qreal ratio) {
    QImage image(PlayFieldPainter::innerOnDevice(ratio).size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(qRgb(1, 2, 3));
    QPainter on(&image);
    painter.paint(on, form);
    return image;
}

// The pixels, `image.width()` to a row, that differ from the picture's.
int differing(const std::vector<std::uint32_t>& pixels, const QImage& image) {
    const int width = image.width();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        const std::uint32_t* ours = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
        if (std::equal(row, row + width, ours)) continue;
        for (int x = 0; x < width; ++x)
            count += ours[x] != row[x];
    }
    return count;
}

// An area of the field as the X server composes it for the straight road: the sky and stars,
// then each picture over them copied at its place; where a picture there is not opaque RGB32
// the area is painted whole instead, as the field then sends it.
void composeAsTheServer(std::vector<std::uint32_t>& field, int fieldWidth, const QRect& area,
                        const PlayFieldPainter& painter, const ZeltorForm& form, qreal ratio) {
    PlayFieldPainter::DeviceLayers layers;
    const std::size_t shown = painter.deviceLayers(form, ratio, layers);
    bool opaque = true;
    for (std::size_t i = 0; i < shown; ++i)
        opaque = opaque && (!layers[i].place.intersects(area) ||
                            layers[i].picture->format() == QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.width()) *
                                      static_cast<std::size_t>(area.height()));
    if (opaque) {
        painter.paintBackground(pixels.data(), area, ratio);
        for (std::size_t i = 0; i < shown; ++i) {
            const QRect part = layers[i].place.intersected(area);
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::copy_n(reinterpret_cast<const std::uint32_t*>(
                                layers[i].picture->constScanLine(y - layers[i].place.top())) +
                                (part.left() - layers[i].place.left()),
                            part.width(),
                            pixels.begin() + (y - area.top()) * area.width() +
                                (part.left() - area.left()));
        }
    } else {
        painter.paint(pixels.data(), form, area, ratio);
    }
    for (int y = 0; y < area.height(); ++y)
        std::copy_n(pixels.begin() + y * area.width(), area.width(),
                    field.begin() + (area.top() + y) * fieldWidth + area.left());
}

// Where the frames go straight to the X server, each changed rectangle's device pixels are
// composed on their own, by the server from the sky and the pictures it keeps, or painted into
// plain pixels (without a painter, for pictures with only clear and opaque pixels) and sent: at
// every ratio, after random frames, the field so kept shows the device pixels the painter paints
// whole, for the program's pictures and for a ship with pixels half clear.
TEST(UiPlayFieldDamage, FramesSentStraightShowTheWholePaintAtEveryRatio) {
    SpritePictures halfClear = SpritePictures::builtIn();
    halfClear.ship = halfClear.ship.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < halfClear.ship.height(); y += 2)
        for (int x = 0; x < halfClear.ship.width(); ++x)
            halfClear.ship.setPixel(x, y, qRgba(40, 0, 0, 128));
    const struct {
        const char* what;
        SpritePictures pictures;
    } cases[] = {{"the program's pictures", SpritePictures::builtIn()},
                 {"a ship half clear", halfClear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlayFieldPainter painter(c.pictures);
        for (const qreal named : everyRatio()) {
            SCOPED_TRACE(named);
            // The ratio as a paint device gives it to the painter, in 65536ths, as the window
            // gives it to the field too.
            QImage image(1, 1, QImage::Format_RGB32);
            image.setDevicePixelRatio(named);
            const qreal ratio = static_cast<const QPaintDevice&>(image).devicePixelRatio();
            PaintedForm painted;
            ZeltorForm& form = painted.form;
            form.imgShip.Visible = true;
            PlayFieldDamage damage(form);
            const QRect inner = PlayFieldPainter::innerOnDevice(ratio);
            std::vector<std::uint32_t> shown(static_cast<std::size_t>(inner.width()) *
                                             static_cast<std::size_t>(inner.height()));
            painter.paint(shown.data(), form, inner, ratio);
            ASSERT_EQ(differing(shown, paintedWhole(painter, form, ratio)), 0) << "whole";
            std::vector<std::uint32_t> composed(shown.size());
            composeAsTheServer(composed, inner.width(), inner, painter, form, ratio);
            ASSERT_EQ(differing(composed, paintedWhole(painter, form, ratio)), 0) << "composed";
            std::mt19937 random(static_cast<unsigned>(named * 1000));
            RectBands bands;
            std::vector<QRect> areas;
            for (int frame = 0; frame < 6; ++frame) {
                moveAtRandom(form, random);
                // The field's own way to the areas, and the same areas as the region's.
                const std::vector<QRect>& changes = damage.changes(form);
                DeviceGrid::at(ratio).coverOnDevice(changes, ratio, inner, bands, areas);
                ASSERT_EQ(areas,
                          devicePixelsOfRegion(DeviceGrid::at(ratio).cover(changes), ratio, inner));
                for (const QRect& area : areas) {
                    ASSERT_TRUE(inner.contains(area));
                    std::vector<std::uint32_t> sent(static_cast<std::size_t>(area.width()) *
                                                    static_cast<std::size_t>(area.height()));
                    painter.paint(sent.data(), form, area, ratio);
                    for (int y = 0; y < area.height(); ++y)
                        std::copy_n(sent.begin() + y * area.width(), area.width(),
                                    shown.begin() + (area.top() + y) * inner.width() + area.left());
                    composeAsTheServer(composed, inner.width(), area, painter, form, ratio);
                }
                const QImage whole = paintedWhole(painter, form, ratio);
                ASSERT_EQ(differing(shown, whole), 0) << "frame " << frame;
                ASSERT_EQ(differing(composed, whole), 0) << "composed, frame " << frame;
            }
        }
    }
}

} // namespace
} // namespace zeltor::test
