#pragma once

#include <QRect>
#include <QRegion>
#include <QtGlobal>

#include <vector>

namespace zeltor {

class RectBands;

// Where a window's logical pixels meet its device pixels. At a whole device pixel ratio every
// logical edge is a device pixel edge. At a fractional one an edge may fall inside a device
// pixel: the play field places each picture on the device pixel nearest its logical place (half
// a device pixel off at most) at its own device size (as much again), and Qt rounds each edge of
// a repaint to the nearest device pixel (half a pixel more). A repaint given in rectangles from
// `cover` reaches every device pixel the painter touches for what changed, at any ratio.
class DeviceGrid {
public:
    static DeviceGrid at(qreal ratio);

    // `rect`, in the window's logical pixels, with `margin()` more on each side.
    QRect cover(const QRect& rect) const;
    // The rectangles of a frame's changes so covered, as one region. Not the rectangle around a
    // sprite's old and new places, which paints fewer bands but sends more bytes to the X server
    // (bench/README.md).
    QRegion cover(const std::vector<QRect>& rects) const;

    // Every device pixel a logical rectangle touches at `ratio`, each edge rounded outwards.
    static QRect devicePixels(const QRect& rect, qreal ratio);
    // The device pixels of the rectangles of cover(rects), in QRegion's rectangles and order (a
    // frame's changes so covered: old and new places that overlap make one rectangle or a few
    // that do not overlap, fewer pixels to show afresh than both), within `bounds` (device
    // pixels), the empty ones left out, into `areas`. Without a QRegion: `bands` and `areas`
    // keep their lists from one frame to the next, so that a frame allocates nothing.
    void coverOnDevice(const std::vector<QRect>& rects, qreal ratio, const QRect& bounds,
                       RectBands& bands, std::vector<QRect>& areas) const;

    // Two logical pixels at a fractional ratio of 1 or more (two device pixels or more, beyond
    // the two halves and the one of rounding); none at a whole ratio.
    int margin() const { return margin_; }

private:
    explicit DeviceGrid(int margin) : margin_(margin) {}

    int margin_;
};

} // namespace zeltor
