/*
 * Widens changed rectangles by a margin derived from the pixel ratio, then unites them, rounds
 * them outwards to device pixels and clips them; the ratio passed for this must be the one the
 * margin was made for.
 */
#include "qt/DeviceGrid.h"

#include "qt/RectBands.h"

#include <algorithm>
#include <cmath>

namespace zeltor {

namespace {

bool whole(qreal value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

DeviceGrid DeviceGrid::at(qreal ratio) {
    // At 1.5 the margin is max(2, ceil(1.33)) = 2; at 0.5 it is 4.
    if (ratio <= 0 || whole(ratio)) return DeviceGrid(0);
    // Two device pixels in logical ones, and never less than two logical pixels.
    return DeviceGrid(std::max(2, static_cast<int>(std::ceil(2 / ratio))));
}

QRect DeviceGrid::cover(const QRect& rect) const {
    return rect.adjusted(-margin_, -margin_, margin_, margin_);
}

QRegion DeviceGrid::cover(const std::vector<QRect>& rects) const {
    QRegion region;
    for (const QRect& rect : rects)
        region += cover(rect);
    return region;
}

// QRect's right and bottom are the last pixels inside, hence + 1 before scaling and - 1 after: at
// 1.5, logical column 1 touches device columns 1 to 2.
QRect DeviceGrid::devicePixels(const QRect& rect, qreal ratio) {
    return {QPoint(static_cast<int>(std::floor(rect.left() * ratio)),
                   static_cast<int>(std::floor(rect.top() * ratio))),
            QPoint(static_cast<int>(std::ceil((rect.right() + 1) * ratio)) - 1,
                   static_cast<int>(std::ceil((rect.bottom() + 1) * ratio)) - 1)};
}

void DeviceGrid::coverOnDevice(const std::vector<QRect>& rects, qreal ratio, const QRect& bounds,
                               RectBands& bands, std::vector<QRect>& areas) const {
    areas.clear();
    for (const QRect& rect : rects)
        areas.push_back(cover(rect));
    const std::vector<QRect>& united = bands.united(areas);
    // The united list must not live in `areas`, which is emptied here to take the result.
    areas.clear();
    for (const QRect& rect : united)
        if (const QRect area = devicePixels(rect, ratio).intersected(bounds); !area.isEmpty())
            areas.push_back(area);
}

} // namespace zeltor
