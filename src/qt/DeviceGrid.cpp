/*
 * Finds the smallest step at which logical and device pixel edges meet, then widens rectangles
 * outward to multiples of it.
 */
#include "qt/DeviceGrid.h"

#include <cmath>

namespace zeltor {

namespace {

// Beyond this a step would make the repaint much larger than what changed.
constexpr int kLongestStep = 32;

bool whole(qreal value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

int roundDown(int value, int step) {
    // In C++ the remainder takes the dividend's sign: for -5 and step 4 it is -1, becomes 3, and
    // the result is -8.
    const int below = value % step;
    return value - (below < 0 ? below + step : below);
}

int roundUp(int value, int step) {
    return -roundDown(-value, step);
}

} // namespace

DeviceGrid DeviceGrid::at(qreal ratio) {
    if (ratio <= 0 || whole(ratio)) return {1, 0};
    const int margin = static_cast<int>(std::ceil(1 / ratio));
    for (int step = 2; step <= kLongestStep; ++step)
        if (whole(step * ratio)) return {step, margin};
    return {1, margin};
}

QRect DeviceGrid::cover(const QRect& rect) const {
    // At ratio 1.25 (step 4, margin 1), x 10 and width 5 give 9 to 16, widened to 8 to 16.
    const int left = roundDown(rect.x() - margin_, step_);
    const int top = roundDown(rect.y() - margin_, step_);
    const int right = roundUp(rect.x() + rect.width() + margin_, step_);
    const int bottom = roundUp(rect.y() + rect.height() + margin_, step_);
    return {left, top, right - left, bottom - top};
}

} // namespace zeltor
