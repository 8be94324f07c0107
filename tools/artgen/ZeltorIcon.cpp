/*
 * Builds the icon's images from two text maps of the same slanted window. Each map is turned into
 * a list of palette indexes and a matching transparency mask, with a small set of inks deciding
 * which index each symbol gets. Because the inks are separate from the map, the large drawing
 * serves for both the two-colour and the 16-colour image. The palette, the inks and the bit depth
 * passed together must agree.
 */
#include "ZeltorIcon.h"

#include "PixelMap.h"

#include <stdexcept>
#include <string_view>

namespace artgen {

namespace {

// The standard 16-colour palette, in its usual order.
const std::vector<Rgb> SixteenColours = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
// These are positions in SixteenColours and must follow any change of its order: entry 14 is {0,
// 255, 255}, entry 8 is {128, 128, 128}.
constexpr std::uint8_t SixteenBlack = 0;
constexpr std::uint8_t SixteenGrey = 8;
constexpr std::uint8_t SixteenCyan = 14;
constexpr std::uint8_t SixteenWhite = 15;

const std::vector<Rgb> TwoColours = {{0, 0, 0}, {255, 255, 255}};
constexpr std::uint8_t TwoBlack = 0;
constexpr std::uint8_t TwoWhite = 1;

// A slanted window pane: '.' black outline, 'C' cyan title bar, 'W' white pane,
// 'S' grey shadow, '-' transparent.
constexpr std::string_view Large = R"(
--------------------------------
--------------------------------
--------------------------------
--------------------------------
--------.....................---
--------.CCCCCCCCCCCCCCCCCCC.---
-------.CCCCCCCCCCCCCCCCCCC.SSS-
-------.CCCCCCCCCCCCCCCCCCC.SSS-
-------.CCCCCCCCCCCCCCCCCCC.SS--
------.....................SSS--
------.WWWWWWWWWWWWWWWWWWW.SSS--
------.WWWWWWWWWWWWWWWWWWW.SS---
-----.WWWWWWWWWWWWWWWWWWW.SSS---
-----.WWWWWWWWWWWWWWWWWWW.SSS---
-----.WWWWWWWWWWWWWWWWWWW.SS----
----.WWWWWWWWWWWWWWWWWWW.SSS----
----.WWWWWWWWWWWWWWWWWWW.SSS----
----.WWWWWWWWWWWWWWWWWWW.SS-----
---.WWWWWWWWWWWWWWWWWWW.SSS-----
---.WWWWWWWWWWWWWWWWWWW.SSS-----
---.WWWWWWWWWWWWWWWWWWW.SS------
--.WWWWWWWWWWWWWWWWWWW.SSS------
--.WWWWWWWWWWWWWWWWWWW.SSS------
--.WWWWWWWWWWWWWWWWWWW.SS-------
-.WWWWWWWWWWWWWWWWWWW.SSS-------
-.WWWWWWWWWWWWWWWWWWW.SSS-------
-.....................SS--------
---SSSSSSSSSSSSSSSSSSSSS--------
---SSSSSSSSSSSSSSSSSSSSS--------
--------------------------------
--------------------------------
--------------------------------
)";

constexpr std::string_view Small = R"(
----------------
----------------
------.........-
------.CCCCCCC.S
-----.CCCCCCC.SS
-----.........S-
----.WWWWWWW.SS-
----.WWWWWWW.S--
---.WWWWWWW.SS--
---.WWWWWWW.S---
--.WWWWWWW.SS---
--.WWWWWWW.S----
-.WWWWWWW.SS----
-.........S-----
--SSSSSSSSS-----
----------------
)";

// The palette index for each part of the window. Values are given by position, so the order of the
// fields matters where the inks are set up.
struct Inks {
    std::uint8_t outline;
    std::uint8_t titleBar;
    std::uint8_t pane;
    std::uint8_t shadow;
};

std::uint8_t inkOf(char symbol, Inks inks) {
    switch (symbol) {
    case '-':
        // Index 0 is black in both palettes. Windows icons combine the colour of a masked pixel
        // with the screen by XOR, where black changes nothing.
        return 0; // hidden by the mask
    case '.':
        return inks.outline;
    case 'C':
        return inks.titleBar;
    case 'W':
        return inks.pane;
    case 'S':
        return inks.shadow;
    default:
        throw std::invalid_argument("unknown icon symbol");
    }
}

// The number of rows sets the size, and each row must be that long. Pixels and mask grow in step,
// top row first, so pixel (x, y) is entry y * size + x in both: in the 16-pixel map, (6, 2) is
// entry 38, the first outline pixel.
IconImage fromMap(std::string_view map, int bitsPerPixel, const std::vector<Rgb>& palette,
                  Inks inks) {
    const std::vector<std::string_view> rows = mapRows(map);
    IconImage image;
    image.size = static_cast<int>(rows.size());
    image.bitsPerPixel = bitsPerPixel;
    image.palette = palette;
    for (std::string_view row : rows) {
        // This also catches a blank line left between two rows, since its length is 0.
        if (row.size() != rows.size()) throw std::invalid_argument("icon map is not square");
        for (char symbol : row) {
            image.transparent.push_back(symbol == '-');
            image.pixels.push_back(inkOf(symbol, inks));
        }
    }
    return image;
}

} // namespace

std::vector<IconImage> drawZeltorIcon() {
    const Inks colour{SixteenBlack, SixteenCyan, SixteenWhite, SixteenGrey};
    // In two colours the title bar and the shadow turn black, as on a monochrome screen.
    const Inks mono{TwoBlack, TwoBlack, TwoWhite, TwoBlack};
    // Both large images come from one map, so their shapes and masks are identical and differ only
    // in inks and depth.
    return {
        fromMap(Large, 1, TwoColours, mono),
        fromMap(Large, 4, SixteenColours, colour),
        fromMap(Small, 4, SixteenColours, colour),
    };
}

} // namespace artgen
