#include "BmpPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Star {
    int left;
    int top;
    int width;
    int height;
    std::uint8_t colour;
};

// Every star but the streak, by the top-left corner and size of its bounding box.
const std::vector<Star> Stars = {
    {314, 10, 4, 4, ink::Yellow},  {39, 13, 4, 4, ink::Yellow},   {206, 16, 4, 4, ink::Yellow},
    {170, 144, 4, 4, ink::Yellow}, {283, 354, 4, 4, ink::Yellow}, {110, 123, 4, 4, ink::Red},
    {317, 155, 4, 4, ink::Red},    {73, 276, 4, 4, ink::Red},     {174, 372, 4, 4, ink::Red},
    {95, 84, 4, 4, ink::White},    {267, 88, 4, 4, ink::White},   {363, 107, 4, 4, ink::White},
    {153, 110, 4, 4, ink::White},  {131, 159, 4, 4, ink::White},  {224, 169, 4, 4, ink::White},
    {310, 175, 4, 4, ink::White},  {86, 217, 4, 4, ink::White},   {336, 251, 4, 4, ink::White},
    {180, 271, 4, 4, ink::White},  {249, 303, 4, 4, ink::White},  {91, 317, 4, 4, ink::White},
    {205, 347, 4, 4, ink::White},  {305, 382, 4, 4, ink::White},  {99, 52, 6, 4, ink::White},
    {74, 120, 5, 4, ink::White},   {30, 317, 5, 4, ink::White},   {278, 252, 8, 4, ink::White},
    {335, 56, 4, 7, ink::White},   {319, 310, 4, 5, ink::White},  {235, 249, 5, 5, ink::White},
    {96, 371, 5, 6, ink::White},   {241, 50, 1, 2, ink::White},   {238, 63, 1, 1, ink::White},
};

constexpr Star Streak = {390, 353, 7, 7, ink::White};
constexpr Star Planet = {284, 42, 35, 23, ink::Olive};

bool inside(const Star& box, int x, int y) {
    return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

bool isCorner(const Star& box, int x, int y) {
    const bool edgeColumn = x == box.left || x == box.left + box.width - 1;
    const bool edgeRow = y == box.top || y == box.top + box.height - 1;
    return edgeColumn && edgeRow;
}

class ArtStarfield : public testing::Test {
protected:
    BmpPicture sky{"starfield.bmp"};
};

TEST_F(ArtStarfield, EveryStarFillsItsBoxLessTheCorners) {
    // Stars larger than one row and column are rounded: all of the box but its four corners.
    for (const Star& star : Stars) {
        SCOPED_TRACE(testing::Message() << "star at " << star.left << "," << star.top);
        const bool rounded = star.width > 1 && star.height > 1;
        for (int y = star.top; y < star.top + star.height; ++y) {
            for (int x = star.left; x < star.left + star.width; ++x) {
                const std::uint8_t expected =
                    rounded && isCorner(star, x, y) ? ink::Black : star.colour;
                EXPECT_EQ(sky.at(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(ArtStarfield, NothingButTheStarsAndThePlanetLightsTheSky) {
    // Outside the star boxes, the streak's box and the planet's box every pixel is black,
    // which also pins each star's box to its stated size.
    std::vector<Star> lit = Stars;
    lit.push_back(Streak);
    lit.push_back(Planet);
    for (int y = 0; y < sky.height(); ++y) {
        for (int x = 0; x < sky.width(); ++x) {
            bool inBox = false;
            for (const Star& box : lit)
                inBox = inBox || inside(box, x, y);
            if (!inBox) {
                ASSERT_EQ(sky.at(x, y), ink::Black) << x << "," << y;
            }
        }
    }
}

TEST_F(ArtStarfield, StreakRunsFromUpperLeftToLowerRightThreePixelsThick) {
    // The 7 x 7 streak lights its falling diagonal, about three pixels per row, and leaves the
    // other two corners dark.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sky.at(Streak.left + i, Streak.top + i), ink::White) << i;
    for (int y = Streak.top; y < Streak.top + 7; ++y) {
        int white = 0;
        for (int x = Streak.left; x < Streak.left + 7; ++x) {
            const std::uint8_t pixel = sky.at(x, y);
            EXPECT_TRUE(pixel == ink::White || pixel == ink::Black);
            white += pixel == ink::White;
        }
        EXPECT_GE(white, 2) << "row " << y;
        EXPECT_LE(white, 4) << "row " << y;
    }
    EXPECT_EQ(sky.at(Streak.left + 6, Streak.top), ink::Black);
    EXPECT_EQ(sky.at(Streak.left, Streak.top + 6), ink::Black);
}

TEST_F(ArtStarfield, PlanetIsOliveWithinItsBoundingBox) {
    // The olive pixels span exactly x 284 to 318 and y 42 to 64, and the box holds only olive
    // and black.
    int left = sky.width(), right = -1, top = sky.height(), bottom = -1;
    for (int y = 0; y < sky.height(); ++y) {
        for (int x = 0; x < sky.width(); ++x) {
            if (sky.at(x, y) != ink::Olive) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(left, 284);
    EXPECT_EQ(right, 318);
    EXPECT_EQ(top, 42);
    EXPECT_EQ(bottom, 64);
    for (int y = Planet.top; y < Planet.top + Planet.height; ++y)
        for (int x = Planet.left; x < Planet.left + Planet.width; ++x)
            EXPECT_TRUE(sky.at(x, y) == ink::Olive || sky.at(x, y) == ink::Black) << x << "," << y;
}

TEST_F(ArtStarfield, PlanetShowsDiscRingGapsAndNotch) {
    // The disc spans x 291 to 309 at its top and bottom; the ring's ends reach the box's sides
    // at their stated heights; sky shows between ring and disc and in the notch at (301, 46).
    const auto oliveIn = [&](int x, int fromY, int toY) {
        std::vector<int> rows;
        for (int y = fromY; y <= toY; ++y)
            if (sky.at(x, y) == ink::Olive) rows.push_back(y);
        return rows;
    };
    for (int y : {42, 64}) {
        for (int x = Planet.left; x < Planet.left + Planet.width; ++x) {
            if (sky.at(x, y) == ink::Olive) {
                EXPECT_GE(x, 291) << "row " << y;
                EXPECT_LE(x, 309) << "row " << y;
            }
        }
    }
    EXPECT_EQ(sky.at(300, 53), ink::Olive);

    const std::vector<int> rightEnd = oliveIn(318, 42, 64);
    ASSERT_FALSE(rightEnd.empty());
    EXPECT_GE(rightEnd.front(), 45);
    EXPECT_LE(rightEnd.back(), 53);
    const std::vector<int> leftEnd = oliveIn(284, 42, 64);
    ASSERT_FALSE(leftEnd.empty());
    EXPECT_GE(leftEnd.front(), 56);
    EXPECT_LE(leftEnd.back(), 63);

    struct Probe {
        int x, y;
        std::uint8_t colour;
    };
    const std::vector<Probe> probes = {
        {312, 51, ink::Black}, {311, 50, ink::Black}, // gap at the upper right
        {289, 58, ink::Black}, {290, 57, ink::Black}, // gap at the lower left
        {301, 46, ink::Black}, {300, 46, ink::Olive}, // the notch near the top of the disc
        {316, 49, ink::Olive}, {286, 60, ink::Olive}, // the ring beyond each gap
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(sky.at(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
}

TEST_F(ArtStarfield, RingEndsAndLowerLeftGapToTheirPixels) {
    // The ring's upper right end, right of its gap (x 314 and beyond), covers y 45 to 53; its
    // lower left end is the column x 284 from y 56 to 63, beside a black gap that reaches from
    // x 285 towards the disc as far as x 293, over y 56 to 59, and closes below it.
    const auto oliveRows = [&](int fromX, int toX) {
        std::vector<int> rows;
        for (int y = Planet.top; y < Planet.top + Planet.height; ++y)
            for (int x = fromX; x <= toX; ++x)
                if (sky.at(x, y) == ink::Olive) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    const std::vector<int> upperRight = oliveRows(314, 318);
    ASSERT_FALSE(upperRight.empty());
    EXPECT_EQ(upperRight.front(), 45);
    EXPECT_EQ(upperRight.back(), 53);
    EXPECT_EQ(upperRight.size(), 9u) << "the end has no break";

    std::vector<int> column;
    for (int y = Planet.top; y < Planet.top + Planet.height; ++y)
        if (sky.at(284, y) == ink::Olive) column.push_back(y);
    EXPECT_EQ(column, (std::vector<int>{56, 57, 58, 59, 60, 61, 62, 63}));

    // Beside the column, between it and the disc, only the gap is black.
    int gapLeft = 409, gapRight = -1, gapTop = 408, gapBottom = -1;
    for (int y = 56; y <= 63; ++y)
        for (int x = 285; x <= 295; ++x)
            if (sky.at(x, y) == ink::Black) {
                gapLeft = std::min(gapLeft, x);
                gapRight = std::max(gapRight, x);
                gapTop = std::min(gapTop, y);
                gapBottom = std::max(gapBottom, y);
            }
    EXPECT_EQ(gapLeft, 285);
    EXPECT_EQ(gapRight, 293);
    EXPECT_EQ(gapTop, 56);
    EXPECT_EQ(gapBottom, 59);
    for (int y = 56; y <= 59; ++y)
        EXPECT_EQ(sky.at(285, y), ink::Black) << "the column stands apart from the disc, row " << y;
}

TEST_F(ArtStarfield, ColumnsAndRowsCutOffByThePlayFieldAreBlack) {
    // The play field shows x 0 to 404 and y 0 to 404; the 4 columns and 3 rows beyond are black.
    ASSERT_EQ(sky.width(), 409);
    ASSERT_EQ(sky.height(), 408);
    for (int y = 0; y < 408; ++y)
        for (int x = 405; x < 409; ++x)
            EXPECT_EQ(sky.at(x, y), ink::Black) << x << "," << y;
    for (int y = 405; y < 408; ++y)
        for (int x = 0; x < 409; ++x)
            EXPECT_EQ(sky.at(x, y), ink::Black) << x << "," << y;
}

} // namespace
