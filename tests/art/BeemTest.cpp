#include "BmpPicture.h"

#include <gtest/gtest.h>

namespace {

// The beam is a red bar 3 pixels wide and 10 tall, framed in white on the left, the right and
// the bottom, and has no other colour: so on the black field its frame shows on three sides.
TEST(ArtBeem, RedBarFramedInWhiteOnTheLeftRightAndBottom) {
    const BmpPicture beem("beem.bmp");
    ASSERT_EQ(beem.width(), 5);
    ASSERT_EQ(beem.height(), 11);
    constexpr int kBarWidth = 3;
    constexpr int kBarHeight = 10;
    EXPECT_EQ(beem.count(ink::Red), kBarWidth * kBarHeight);
    EXPECT_EQ(beem.count(ink::White), 5 * 11 - kBarWidth * kBarHeight);
    // The bar: from the top edge down, between the two sides of the frame.
    for (int y = 0; y < kBarHeight; ++y)
        for (int x = 1; x <= kBarWidth; ++x)
            EXPECT_EQ(beem.at(x, y), ink::Red) << "bar at " << x << "," << y;
    // The frame: the whole left and right columns and the whole bottom row.
    for (int y = 0; y < beem.height(); ++y) {
        EXPECT_EQ(beem.at(0, y), ink::White) << "left side, row " << y;
        EXPECT_EQ(beem.at(beem.width() - 1, y), ink::White) << "right side, row " << y;
    }
    for (int x = 0; x < beem.width(); ++x)
        EXPECT_EQ(beem.at(x, beem.height() - 1), ink::White) << "bottom, column " << x;
}

} // namespace
