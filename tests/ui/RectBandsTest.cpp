#include "QtPrinters.h"

#include "qt/RectBands.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zeltor::test {
namespace {

std::vector<QRect> rectsOf(const QRegion& region) {
    return {region.begin(), region.end()};
}

// A rectangle of a small grid, so that edges meet, touch and overlap often; now and then empty.
QRect randomRect(std::mt19937& random) {
    const auto at = [&](int most) {
        return static_cast<int>(random() % static_cast<unsigned>(most));
    };
    return {at(30) - 5, at(30) - 5, at(16), at(16)};
}

// The frame's sky and its changed areas are sent as the bands these give, instead of QRegion's:
// for thousands of random sets of rectangles (overlapping, touching, apart, empty), the union and
// what one rectangle's holes leave are the very rectangles QRegion gives, in its order.
TEST(UiRectBands, GivesQRegionsRectanglesForUnionsAndWhatHolesLeave) {
    std::mt19937 random(27);
    RectBands bands;
    for (int round = 0; round < 20000; ++round) {
        std::vector<QRect> rects(random() % 9);
        for (QRect& rect : rects)
            rect = randomRect(random);
        QRegion united;
        for (const QRect& rect : rects)
            united += rect;
        ASSERT_EQ(bands.united(rects), rectsOf(united)) << "round " << round;

        const QRect area = randomRect(random);
        QRegion left(area);
        for (const QRect& rect : rects)
            left -= rect;
        ASSERT_EQ(bands.uncovered(area, rects.data(), rects.size()), rectsOf(left))
            << "round " << round << ", area " << ::testing::PrintToString(area);
    }
}

} // namespace
} // namespace zeltor::test
