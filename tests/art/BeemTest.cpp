#include "BmpPicture.h"

#include <gtest/gtest.h>

namespace {

TEST(ArtBeem, RedBarFramedInWhiteOnTheLeftRightAndBottom) {
    // Rows 0 to 9 are white, red, red, red, white; row 10 is all white.
    const BmpPicture beem("beem.bmp");
    ASSERT_EQ(beem.width(), 5);
    ASSERT_EQ(beem.height(), 11);
    const char* const rows[11] = {"WRRRW", "WRRRW", "WRRRW", "WRRRW", "WRRRW", "WRRRW",
                                  "WRRRW", "WRRRW", "WRRRW", "WRRRW", "WWWWW"};
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(beem.at(x, y), rows[y][x] == 'W' ? ink::White : ink::Red) << x << "," << y;
}

} // namespace
