#pragma once

#include <QRect>
#include <QtGlobal>

namespace zeltor {

// Where a window's logical pixels meet its device pixels. At a whole device pixel ratio every
// logical edge is a device pixel edge. At a fractional one (1.25, 1.5, 1.75) an edge may fall
// inside a device pixel, and Qt rounds the place and the size of each rectangle of a repaint
// region on its own: two rectangles that meet in logical pixels may leave a row of device
// pixels between them that neither repaints, and a picture placed at an edge may reach a
// device pixel beyond it. A repaint given in rectangles from `cover` has neither fault.
class DeviceGrid {
public:
    static DeviceGrid at(qreal ratio);

    // The smallest rectangle, in the window's logical pixels, that holds `rect` with `margin()`
    // more on each side and whose edges all lie on device pixel edges.
    QRect cover(const QRect& rect) const;

    // How many logical pixels span a whole number of device pixels: 1 at a whole ratio, 4 at
    // 1.25 and 1.75, 2 at 1.5. 1 where no small number does, with the margin alone then.
    int step() const { return step_; }
    // One device pixel or more, in logical pixels; none at a whole ratio.
    int margin() const { return margin_; }

private:
    DeviceGrid(int step, int margin) : step_(step), margin_(margin) {}

    int step_;
    int margin_;
};

} // namespace zeltor
