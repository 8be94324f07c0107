#pragma once

#include "qt/PlayFieldLayers.h"
#include "qt/SpritePictures.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>

class QPainter;
class QRegion;

namespace zeltor {

class ZeltorForm;

// Paints the play field's inner area from the control model: the starfield, then the sprites
// and "GAME OVER" back to front in their stacking order. It paints on any painter, with the
// inner area's top-left at the painter's origin, and reads the model without changing it.
//
// It keeps the pictures at the painted device's pixel ratio, each picture pixel a block of
// device pixels, and "GAME OVER" as a picture of its own in flat red, so that a paint only
// copies pixels. Both are made again when the ratio changes.
class PlayFieldPainter {
public:
    explicit PlayFieldPainter(SpritePictures pictures = SpritePictures::builtIn());

    // The whole inner area.
    void paint(QPainter& painter, const ZeltorForm& form) const;
    // Only the given part of it, one rectangle of the region at a time, each under a plain
    // rectangular clip: the raster engine then copies pixels straight, where a clip of many
    // rectangles would send every picture through span filling.
    void paint(QPainter& painter, const ZeltorForm& form, const QRegion& region) const;

    // The font "GAME OVER" is drawn in at a device pixel ratio: the notice font, at a size at
    // which a stand-in face keeps the caption inside its label.
    QFont noticeFont(const QString& caption, qreal ratio) const;

private:
    // The pictures and the notice at one device pixel ratio.
    struct AtRatio {
        qreal ratio = 0;
        SpritePictures pictures;
        std::string caption;
        QImage notice;
    };

    const AtRatio& atRatio(qreal ratio, const std::string& caption) const;
    QImage noticePicture(const QString& caption, qreal ratio) const;
    static void paintArea(QPainter& painter, const PlayFieldLayers& layers, const QRect& area,
                          const AtRatio& at);

    SpritePictures pictures_;
    QFont notice_;
    mutable AtRatio scaled_;
};

} // namespace zeltor
