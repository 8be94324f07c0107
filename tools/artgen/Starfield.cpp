#include "Starfield.h"

#include "Palette.h"

namespace artgen {

namespace {

struct Star {
    int left;
    int top;
    std::uint8_t colour;
};

struct Blob {
    int left;
    int top;
    int width;
    int height;
};

using namespace colour;

// Plain stars by the top-left corner of their 4 x 4 box.
constexpr Star PlainStars[] = {
    {314, 10, Yellow}, {39, 13, Yellow},  {206, 16, Yellow}, {170, 144, Yellow}, {283, 354, Yellow},
    {110, 123, Red},   {317, 155, Red},   {73, 276, Red},    {174, 372, Red},    {95, 84, White},
    {267, 88, White},  {363, 107, White}, {153, 110, White}, {131, 159, White},  {224, 169, White},
    {310, 175, White}, {86, 217, White},  {336, 251, White}, {180, 271, White},  {249, 303, White},
    {91, 317, White},  {205, 347, White}, {305, 382, White},
};

// Larger white stars, rounded like the plain ones.
constexpr Blob WhiteBlobs[] = {
    {99, 52, 6, 4},  {74, 120, 5, 4},  {30, 317, 5, 4},  {278, 252, 8, 4},
    {335, 56, 4, 7}, {319, 310, 4, 5}, {235, 249, 5, 5}, {96, 371, 5, 6},
};

// A box without its four corner pixels.
void drawRounded(Picture& sky, int left, int top, int width, int height, std::uint8_t ink) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const bool cornerColumn = x == left || x == left + width - 1;
            const bool cornerRow = y == top || y == top + height - 1;
            if (!(cornerColumn && cornerRow)) sky.set(x, y, ink);
        }
    }
}

// A 7 x 7 streak from upper left to lower right, three pixels thick.
void drawStreak(Picture& sky, int left, int top) {
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx)
            if (dx - dy >= -1 && dx - dy <= 1) sky.set(left + dx, top + dy, White);
}

// The disc, centred at (300, 53), is 19 pixels across and 23 tall.
bool onDisc(int x, int y) {
    const double dx = (x - 300.0) / 9.6;
    const double dy = (y - 53.0) / 11.6;
    return dx * dx + dy * dy <= 1.0;
}

// The ring is the band between two ellipses around (301, 54), tilted so that it runs from
// lower left to upper right (direction 17, -6.5). The inner ellipse, where it lies outside
// the disc, leaves the black gaps between ring and disc at both ends.
bool onRing(int x, int y) {
    constexpr double AlongX = 17.0;
    constexpr double AlongY = -6.5;
    constexpr double LengthSquared = AlongX * AlongX + AlongY * AlongY;
    const double px = x - 301.0;
    const double py = y - 54.0;
    const double along = px * AlongX + py * AlongY;
    const double across = -px * AlongY + py * AlongX;
    const auto inside = [&](double major, double minor) {
        return along * along / (LengthSquared * major * major) +
                   across * across / (LengthSquared * minor * minor) <=
               1.0;
    };
    return inside(18.4, 7.2) && !inside(14.2, 3.8);
}

// The ring's two ends, set pixel by pixel where the ellipses leave them ragged. The upper
// right end, beyond its gap, stops at y 53. The lower left end is a column at x 284 from y 56
// to 63: beside it a gap runs from x 285 along the ring's tilt to the disc, one pixel further
// on each row down to y 59, and below the gap the ring is solid from the column to the disc.
void finishRingEnds(Picture& sky) {
    for (int x = 314; x <= 318; ++x)
        sky.set(x, 54, Black);
    for (int y = 56; y <= 63; ++y)
        sky.set(284, y, Olive);
    sky.set(285, 55, Olive); // closes the gap at its top left
    for (int y = 56; y <= 59; ++y)
        for (int x = 285; x <= 289 + (y - 55); ++x)
            sky.set(x, y, Black);
    for (int y = 60; y <= 63; ++y)
        for (int x = 285; x <= 300; ++x)
            sky.set(x, y, Olive);
}

// Ringed planet in the bounding box x 284 to 318, y 42 to 64.
void drawPlanet(Picture& sky) {
    for (int y = 42; y <= 64; ++y)
        for (int x = 284; x <= 318; ++x)
            if (onDisc(x, y) || onRing(x, y)) sky.set(x, y, Olive);
    finishRingEnds(sky);
    // A notch near the top of the disc.
    sky.set(301, 46, Black);
    sky.set(302, 46, Black);
}

} // namespace

Picture drawStarfield() {
    Picture sky(StarfieldWidth, StarfieldHeight, Black);
    for (const Star& star : PlainStars)
        drawRounded(sky, star.left, star.top, 4, 4, star.colour);
    for (const Blob& blob : WhiteBlobs)
        drawRounded(sky, blob.left, blob.top, blob.width, blob.height, White);
    drawStreak(sky, 390, 353);
    sky.set(241, 50, White);
    sky.set(241, 51, White);
    sky.set(238, 63, White);
    drawPlanet(sky);
    return sky;
}

} // namespace artgen
