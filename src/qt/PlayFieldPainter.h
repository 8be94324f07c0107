#pragma once

#include "qt/PlayFieldLayers.h"
#include "qt/SpritePictures.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QRegion;

namespace zeltor {

class ZeltorForm;

// Paints the play field's inner area from the control model: the starfield, then the sprites
// and "GAME OVER" back to front in their stacking order. It paints on any painter, with the
// inner area's top-left at the painter's origin, and reads the model without changing it.
//
// It keeps the starfield as its stars, each a row of pixels of one colour on the sky's colour,
// the sprites' pictures at the painted device's pixel ratio, each picture pixel a block of
// device pixels, and "GAME OVER" as a picture of its own in flat red, so that a paint only fills
// and copies pixels. It paints in device pixels: every picture and star stands on the device
// pixel nearest its logical place whatever part of the field is repainted, so a partial paint
// shows what a whole one does. The pictures are made again when the ratio changes.
class PlayFieldPainter {
public:
    explicit PlayFieldPainter(SpritePictures pictures = SpritePictures::builtIn());

    // The whole inner area.
    void paint(QPainter& painter, const ZeltorForm& form) const;
    // Only the given part of it (and no more than a device pixel or two beyond, within the inner
    // area), one rectangle of the region at a time, each under a plain rectangular clip: the
    // raster engine then copies pixels straight, where a clip of many rectangles would send
    // every picture through span filling.
    void paint(QPainter& painter, const ZeltorForm& form, const QRegion& region) const;

    // Only the device pixels `area` of the inner area at `ratio` (from the inner area's top-left),
    // as 32-bit pixels 0xffRRGGBB, `area.width()` to a row, the first for the area's top-left:
    // the same pixels the other two paint there. Without a painter where every picture is opaque
    // or has only clear and opaque pixels, as the program's own are: fills and row copies.
    void paint(std::uint32_t* pixels, const ZeltorForm& form, const QRect& area, qreal ratio) const;
    // The inner area's device pixels at `ratio`, from its top-left.
    static QRect innerOnDevice(qreal ratio);

    // For a device that composes the field itself from pictures it keeps: the sky and the stars
    // alone, as the paints above paint them (into pixels as above), and what shows over them at
    // `ratio`, back to front, each picture at its place in device pixels. The sky and stars
    // with each picture copied over them at its place (its clear pixels left as they were) are
    // the pixels the paints above paint. The pictures stay valid until the ratio changes.
    struct DeviceLayer {
        QRect place;
        const QImage* picture = nullptr;
    };
    using DeviceLayers = std::array<DeviceLayer, kPlayFieldLayers>;
    void paintBackground(std::uint32_t* pixels, const QRect& area, qreal ratio) const;
    // How many of `layers`, from the first, show.
    std::size_t deviceLayers(const ZeltorForm& form, qreal ratio, DeviceLayers& layers) const;

    // The font "GAME OVER" is drawn in at a device pixel ratio: the notice font, at a size at
    // which a stand-in face keeps the caption inside its label.
    QFont noticeFont(const QString& caption, qreal ratio) const;

private:
    // A row of starfield pixels of one colour other than the sky's.
    struct Star {
        QRect place;
        QRgb colour;
    };

    // The pictures, the stars and the notice at one device pixel ratio, in device pixels.
    struct AtRatio {
        qreal ratio = 0;
        SpritePictures pictures;
        // By their top rows, as the starfield is read.
        std::vector<Star> stars;
        int tallestStar = 0;
        std::string caption;
        QImage notice;
        // Whether every sprite's picture, and the notice's, is opaque RGB32 or premultiplied with
        // only clear and opaque pixels: then a paint into plain pixels needs no painter.
        bool plain = false;
        bool plainNotice = true;
    };

    const AtRatio& atRatio(qreal ratio, bool withNotice, const std::string& caption) const;
    QImage noticePicture(const QString& caption, qreal ratio) const;
    static void paintArea(QPainter& painter, const PlayFieldLayers& layers, const QRect& area,
                          const AtRatio& at, QRgb sky);
    static void composeArea(std::uint32_t* pixels, const QRect& area, const PlayFieldLayers& layers,
                            const QRect& clipped, const AtRatio& at, QRgb sky);
    // A layer's picture at `at`'s ratio and its place in device pixels.
    static DeviceLayer placed(const PlayFieldLayer& layer, const AtRatio& at);
    // The first star, by its top row, that can reach row `top` or a row below it.
    static std::vector<Star>::const_iterator firstStar(const AtRatio& at, int top);

    // The sprites' pictures; the starfield is kept as its stars alone.
    SpritePictures pictures_;
    QRgb sky_;
    std::vector<Star> stars_;
    QFont notice_;
    mutable AtRatio scaled_;
};

} // namespace zeltor
