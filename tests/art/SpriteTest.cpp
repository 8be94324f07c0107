#include "BmpPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Probe {
    int x;
    int y;
    std::uint8_t colour;
    const char* feature;
};

void expectProbes(const BmpPicture& picture, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes)
        EXPECT_EQ(picture.at(probe.x, probe.y), probe.colour)
            << probe.feature << " at " << probe.x << "," << probe.y;
}

// The first and last column of a row that have the colour, or {-1, -1}.
std::pair<int, int> spanOf(const BmpPicture& picture, int y, std::uint8_t colour) {
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.at(x, y) != colour) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

bool rowHas(const BmpPicture& picture, int y, std::uint8_t colour) {
    return spanOf(picture, y, colour).first >= 0;
}

void expectBlackBorder(const BmpPicture& picture) {
    for (int x = 0; x < picture.width(); ++x) {
        EXPECT_EQ(picture.at(x, 0), ink::Black) << "top, x " << x;
        EXPECT_EQ(picture.at(x, picture.height() - 1), ink::Black) << "bottom, x " << x;
    }
    for (int y = 0; y < picture.height(); ++y) {
        EXPECT_EQ(picture.at(0, y), ink::Black) << "left, y " << y;
        EXPECT_EQ(picture.at(picture.width() - 1, y), ink::Black) << "right, y " << y;
    }
}

TEST(ArtSprite, AllSpritesAreFortyOneByFiftyOne) {
    // The ship, the enemy and both explosions share one size, so an explosion covers its sprite.
    for (const char* name : {"ship.bmp", "enemy.bmp", "shipbom.bmp", "enemybom.bmp"}) {
        const BmpPicture picture(name);
        EXPECT_EQ(picture.width(), 41) << name;
        EXPECT_EQ(picture.height(), 51) << name;
    }
}

TEST(ArtSprite, ShipHasItsTipTowerHullPodsAndFlame) {
    // The ship's tip, tower, window, hull, portholes, pods and joins sit at their places.
    const BmpPicture ship("ship.bmp");
    EXPECT_EQ(spanOf(ship, 1, ink::Green), std::make_pair(19, 20));
    EXPECT_FALSE(rowHas(ship, 1, ink::Yellow) || rowHas(ship, 1, ink::Red));
    for (int y = 10; y <= 17; ++y) // above the pods, the tower is the widest part
        EXPECT_EQ(spanOf(ship, y, ink::Green), std::make_pair(13, 25)) << "row " << y;
    EXPECT_EQ(spanOf(ship, 20, ink::Yellow), std::make_pair(17, 20));
    expectProbes(ship, {
                           {20, 15, ink::Black, "window"},
                           {21, 15, ink::Black, "window"},
                           {20, 24, ink::Black, "upper porthole"},
                           {21, 31, ink::Black, "middle porthole"},
                           {20, 37, ink::Black, "lower porthole"},
                           {15, 35, ink::Yellow, "hull"},
                           {25, 35, ink::Yellow, "hull"},
                           {8, 35, ink::Green, "left edge"},
                           {31, 35, ink::Green, "right edge"},
                           {4, 18, ink::Green, "left pod's point"},
                           {4, 17, ink::Black, "above the left pod"},
                           {36, 20, ink::Green, "right pod's top"},
                           {36, 19, ink::Black, "above the right pod"},
                           {9, 27, ink::Green, "left join"},
                           {32, 28, ink::Green, "right join"},
                           {9, 22, ink::Black, "gap above the left join"},
                           {2, 31, ink::Yellow, "left pod's patch"},
                           {38, 35, ink::Yellow, "right pod's patch"},
                           {3, 31, ink::Black, "left pod's upper porthole"},
                           {3, 35, ink::Black, "left pod's middle porthole"},
                           {3, 39, ink::Black, "left pod's lower porthole"},
                           {36, 31, ink::Black, "right pod's upper porthole"},
                           {36, 35, ink::Black, "right pod's middle porthole"},
                           {36, 39, ink::Black, "right pod's lower porthole"},
                       });
}

TEST(ArtSprite, ShipFlameFillsRowsFortyThreeToFortyNine) {
    // Red belongs to the exhaust only: 25 pixels wide at its top, 12 at its bottom.
    const BmpPicture ship("ship.bmp");
    for (int y = 0; y < ship.height(); ++y)
        EXPECT_EQ(rowHas(ship, y, ink::Red), y >= 43 && y <= 49) << "row " << y;
    EXPECT_EQ(spanOf(ship, 43, ink::Red), std::make_pair(8, 32));
    EXPECT_EQ(spanOf(ship, 49, ink::Red), std::make_pair(14, 25));
    for (int y = 43; y <= 49; ++y) {
        const auto [first, last] = spanOf(ship, y, ink::Red);
        for (int x = first; x <= last; ++x)
            EXPECT_EQ(ship.at(x, y), ink::Red) << "flame without holes at " << x << "," << y;
    }
}

TEST(ArtSprite, ShipHasABlackBorderOnEverySide) {
    // The ship keeps a black border of at least one pixel on every side.
    expectBlackBorder(BmpPicture("ship.bmp"));
}

TEST(ArtSprite, EnemyCapSpansRowsOneToSeven) {
    // The cyan cap is 12 pixels wide at the top and 27 at rows 5 and 6, and nowhere else.
    const BmpPicture enemy("enemy.bmp");
    for (int y = 0; y < enemy.height(); ++y)
        EXPECT_EQ(rowHas(enemy, y, ink::Cyan), y >= 1 && y <= 7) << "row " << y;
    EXPECT_EQ(spanOf(enemy, 1, ink::Cyan), std::make_pair(14, 25));
    EXPECT_EQ(spanOf(enemy, 5, ink::Cyan), std::make_pair(7, 33));
    EXPECT_EQ(spanOf(enemy, 6, ink::Cyan), std::make_pair(7, 33));
    for (int y = 1; y <= 7; ++y) {
        const auto [first, last] = spanOf(enemy, y, ink::Cyan);
        for (int x = 0; x < enemy.width(); ++x)
            EXPECT_EQ(enemy.at(x, y), x >= first && x <= last ? ink::Cyan : ink::Black)
                << x << "," << y;
    }
}

TEST(ArtSprite, EnemyHasItsBandsSpotsTentaclesAndTail) {
    // The enemy's bands, white spots, curled tentacles and tapering tail sit at their places.
    const BmpPicture enemy("enemy.bmp");
    expectProbes(enemy, {
                            {15, 15, ink::Blue, "middle band"},
                            {8, 15, ink::Magenta, "left band"},
                            {31, 15, ink::Magenta, "right band"},
                            {2, 10, ink::Blue, "left lobe"},
                            {39, 12, ink::Blue, "right lobe"},
                            {20, 12, ink::White, "upper middle spot"},
                            {20, 18, ink::White, "lower middle spot"},
                            {4, 12, ink::White, "upper left spot"},
                            {4, 18, ink::White, "lower left spot"},
                            {35, 16, ink::White, "upper right spot"},
                            {36, 23, ink::White, "lower right spot"},
                            {20, 26, ink::White, "spot on the narrowing middle"},
                            {18, 30, ink::Blue, "narrow middle"},
                            {3, 28, ink::Magenta, "left tentacle's end"},
                            {38, 29, ink::Magenta, "right tentacle's end"},
                            {13, 33, ink::Magenta, "tail"},
                            {25, 33, ink::Magenta, "tail"},
                            {20, 35, ink::White, "tail spot"},
                            {20, 48, ink::Magenta, "tail tip"},
                            {21, 48, ink::Magenta, "tail tip"},
                        });
    EXPECT_EQ(spanOf(enemy, 48, ink::Magenta), std::make_pair(20, 21));
    for (int y : {0, 49, 50})
        for (int x = 0; x < enemy.width(); ++x)
            EXPECT_EQ(enemy.at(x, y), ink::Black) << x << "," << y;
}

TEST(ArtSprite, ShipExplosionReachesEveryEdgeWithRedBottomCorners) {
    // The flames touch all four edges, both bottom corners are red, and the remains of the ship
    // are 54 green and 5 white pixels.
    const BmpPicture bom("shipbom.bmp");
    const auto redOnColumn = [&](int x) {
        for (int y = 0; y < bom.height(); ++y)
            if (bom.at(x, y) == ink::Red) return true;
        return false;
    };
    EXPECT_TRUE(rowHas(bom, 0, ink::Red));
    EXPECT_TRUE(rowHas(bom, 50, ink::Red));
    EXPECT_TRUE(redOnColumn(0));
    EXPECT_TRUE(redOnColumn(40));
    EXPECT_EQ(bom.at(0, 50), ink::Red);
    EXPECT_EQ(bom.at(40, 50), ink::Red);
    EXPECT_EQ(bom.count(ink::Green), 54);
    EXPECT_EQ(bom.count(ink::White), 5);
}

TEST(ArtSprite, ShipExplosionShowsBlackMostlyAtTheUpperRight) {
    // About a quarter of the frame is black, more of it in the upper half than the lower, and
    // the upper right quarter is the darkest.
    const BmpPicture bom("shipbom.bmp");
    int black = 0, upper = 0, quarter[4] = {0, 0, 0, 0};
    for (int y = 0; y < 51; ++y) {
        for (int x = 0; x < 41; ++x) {
            if (bom.at(x, y) != ink::Black) continue;
            ++black;
            upper += y < 25;
            ++quarter[(y < 25 ? 0 : 2) + (x > 20 ? 1 : 0)];
        }
    }
    EXPECT_GT(black, 41 * 51 / 5);
    EXPECT_LT(black, 41 * 51 * 3 / 10);
    EXPECT_GT(upper, black - upper);
    for (int q : {0, 2, 3})
        EXPECT_GT(quarter[1], quarter[q]) << "quarter " << q;
}

TEST(ArtSprite, ShipExplosionCoreAndStreaksAreYellow) {
    // The yellow core lies mostly in y 13 to 34 and x 9 to 33, at most 21 pixels in a row, and
    // its thin streaks reach down to row 43 on the right.
    const BmpPicture bom("shipbom.bmp");
    EXPECT_EQ(bom.at(20, 24), ink::Yellow);
    int inCore = 0;
    for (int y = 0; y < 51; ++y) {
        int inRow = 0;
        for (int x = 0; x < 41; ++x) {
            inRow += bom.at(x, y) == ink::Yellow;
            inCore += bom.at(x, y) == ink::Yellow && y >= 13 && y <= 34 && x >= 9 && x <= 33;
        }
        EXPECT_LE(inRow, 21) << "row " << y;
    }
    EXPECT_GT(inCore, bom.count(ink::Yellow) * 3 / 4);
    EXPECT_TRUE(rowHas(bom, 43, ink::Yellow));
    EXPECT_FALSE(rowHas(bom, 44, ink::Yellow));
    EXPECT_GT(spanOf(bom, 43, ink::Yellow).first, 20);
}

TEST(ArtSprite, EnemyExplosionBurnsOnlyTheUpperPartOfTheEnemy) {
    // Red covers rows 0 to 40 around a yellow core in x 5 to 27, y 11 to 27; below row 40 the
    // enemy is untouched, and parts of its cap, lobes, spots and tail spot still show.
    const BmpPicture bom("enemybom.bmp");
    const BmpPicture enemy("enemy.bmp");
    EXPECT_TRUE(rowHas(bom, 0, ink::Red));
    EXPECT_TRUE(rowHas(bom, 40, ink::Red));
    for (int y = 41; y < 51; ++y)
        for (int x = 0; x < 41; ++x)
            EXPECT_EQ(bom.at(x, y), enemy.at(x, y)) << x << "," << y;
    int left = 41, right = -1, top = 51, bottom = -1;
    for (int y = 0; y < 51; ++y) {
        for (int x = 0; x < 41; ++x) {
            const std::uint8_t pixel = bom.at(x, y);
            if (pixel == ink::Yellow) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            } else if (pixel != ink::Red) {
                EXPECT_EQ(pixel, enemy.at(x, y))
                    << "the enemy between the flames at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 27);
    EXPECT_EQ(top, 11);
    EXPECT_EQ(bottom, 27);
    EXPECT_GT(bom.count(ink::Cyan), 0);
    int tailSpotLeft = 0, tailSpotWhole = 0;
    for (int y = 33; y <= 37; ++y) {
        for (int x = 19; x <= 22; ++x) {
            tailSpotLeft += bom.at(x, y) == ink::White;
            tailSpotWhole += enemy.at(x, y) == ink::White;
        }
    }
    EXPECT_GT(tailSpotLeft, 0);
    EXPECT_LT(tailSpotLeft, tailSpotWhole);
}

} // namespace
