#include "qt/DeviceGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zeltor {

namespace {

bool whole(qreal value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

DeviceGrid DeviceGrid::at(qreal ratio) {
    if (ratio <= 0 || whole(ratio)) return DeviceGrid(0);
    // Two device pixels in logical ones, and never less than two logical pixels.
    return DeviceGrid(std::max(2, static_cast<int>(std::ceil(2 / ratio))));
}

QRect DeviceGrid::cover(const QRect& rect) const {
    return rect.adjusted(-margin_, -margin_, margin_, margin_);
}

QRegion DeviceGrid::cover(const std::vector<QRect>& rects) const {
    QRegion region;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        QRect rect = cover(rects[i]);
        if (i + 1 < rects.size() && rect.intersects(cover(rects[i + 1]))) rect |= cover(rects[++i]);
        region += rect;
    }
    return region;
}

} // namespace zeltor
