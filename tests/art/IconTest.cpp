/*
 * Checks the icon file at two levels: its directory and image headers as raw bytes, then the
 * decoded pixels of its pictures. The Images table gives the expected size and depth by directory
 * position, and the first two tests hold the file to it. The last two tests call decode, which
 * follows a directory entry to its image and unpacks colours and mask into top-down pixel lists.
 * They then compare regions of colour instead of exact pictures, so small changes to the drawing
 * can still pass.
 */
#include "AssetFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Cyan{0, 255, 255};
constexpr Rgb Grey{128, 128, 128};

// The colour count and the depth must agree, as 2 = 1 << 1 and 16 = 1 << 4: the tests size the
// palette by the count, decode by the depth.
struct Expected {
    int size;
    int colours;
    int bitsPerPixel;
};

// In the order the directory lists them.
constexpr std::array<Expected, 3> Images = {{{32, 2, 1}, {32, 16, 4}, {16, 16, 4}}};

// A 6-byte directory header and one 16-byte entry per image, so 6 + 16 * 3 = 54; the first image's
// data must start there.
constexpr std::size_t DirectoryBytes = 6 + 16 * Images.size();

// Rounds a row up to whole 32-bit units. 32 pixels at 4 bits are 128 bits, or 16 bytes; 16 mask
// pixels are only 16 bits but still take 4 bytes.
std::size_t rowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width * bitsPerPixel) + 31) / 32 * 4;
}

// One decoded icon image: each pixel's colour and whether the mask lets the screen through.
struct Decoded {
    int size;
    std::vector<Rgb> colour;
    std::vector<bool> transparent;
    // Pixels lie row by row from the top left, the order in which decode appends them. There is no
    // bounds check, so x and y must be below size.
    Rgb at(int x, int y) const { return colour[static_cast<std::size_t>(y * size + x)]; }
    bool clear(int x, int y) const { return transparent[static_cast<std::size_t>(y * size + x)]; }
};

// Finds the image through the offset in its directory entry, then steps over the 40-byte header,
// the palette and the colour rows to reach the mask. The width is taken as the height too, so this
// works for square images only. Reads go through at(), so a truncated file throws instead of
// reading past the end.
Decoded decode(const std::vector<std::uint8_t>& ico, std::size_t index) {
    const std::size_t entry = 6 + 16 * index;
    const std::size_t start = u32At(ico, entry + 12);
    const int size = ico.at(entry);
    const int bits = static_cast<int>(u16At(ico, start + 14));
    const std::size_t palette = start + 40;
    const std::size_t colours = palette + 4 * (std::size_t{1} << bits);
    const std::size_t mask = colours + rowBytes(size, bits) * static_cast<std::size_t>(size);
    Decoded image{size, {}, {}};
    for (int y = 0; y < size; ++y) {
        // Both bitmaps are stored bottom row first: in a 32-pixel image, y = 0 is stored row 31.
        const auto storedRow = static_cast<std::size_t>(size - 1 - y);
        for (int x = 0; x < size; ++x) {
            const auto bit = static_cast<std::size_t>(x * bits);
            const std::uint8_t byte = ico.at(colours + storedRow * rowBytes(size, bits) + bit / 8);
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 0 shifts by 4
            // and x = 1 by 0; at 1 bit, x = 3 shifts by 4.
            const int value = byte >> (8 - bits - static_cast<int>(bit % 8)) & ((1 << bits) - 1);
            const std::size_t rgb = palette + 4 * static_cast<std::size_t>(value);
            // Palette entries are stored blue, green, red, so they are read in reverse.
            image.colour.push_back({ico.at(rgb + 2), ico.at(rgb + 1), ico.at(rgb)});
            const std::uint8_t maskByte =
                ico.at(mask + storedRow * rowBytes(size, 1) + static_cast<std::size_t>(x) / 8);
            image.transparent.push_back((maskByte >> (7 - x % 8) & 1) != 0);
        }
    }
    return image;
}

class ArtIcon : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the file is read afresh every time.
    std::vector<std::uint8_t> ico = readAsset("zeltor.ico");
};

TEST_F(ArtIcon, DirectoryListsThreeImagesBackToBack) {
    // 32 x 32 in 2 colours, 32 x 32 in 16 colours and 16 x 16 in 16 colours, stored one after
    // the other up to the end of the file.
    ASSERT_GE(ico.size(), DirectoryBytes);
    EXPECT_EQ(u16At(ico, 0), 0u);
    EXPECT_EQ(u16At(ico, 2), 1u);
    ASSERT_EQ(u16At(ico, 4), Images.size());
    // Where the next image must start. Adding each entry's byte count proves there are no gaps or
    // overlaps, and the final value must equal the file size.
    std::size_t next = DirectoryBytes;
    for (std::size_t i = 0; i < Images.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], Images[i].size);
        EXPECT_EQ(ico[entry + 1], Images[i].size);
        EXPECT_EQ(ico[entry + 2], Images[i].colours);
        EXPECT_EQ(ico[entry + 3], 0);
        EXPECT_EQ(u16At(ico, entry + 4), 1u);
        EXPECT_EQ(u16At(ico, entry + 6), static_cast<std::uint32_t>(Images[i].bitsPerPixel));
        EXPECT_EQ(u32At(ico, entry + 12), next);
        next += u32At(ico, entry + 8);
    }
    EXPECT_EQ(next, ico.size());
}

TEST_F(ArtIcon, EachImageCarriesItsPaletteColoursAndMask) {
    // Each image's header has the doubled height of colour bitmap plus AND mask, and its bytes
    // are header, palette, colour rows and mask rows, each row padded to 4 bytes.
    for (std::size_t i = 0; i < Images.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& image = Images[i];
        const std::size_t start = u32At(ico, 6 + 16 * i + 12);
        const auto size = static_cast<std::size_t>(image.size);
        const std::size_t colourBytes = rowBytes(image.size, image.bitsPerPixel) * size;
        const std::size_t maskBytes = rowBytes(image.size, 1) * size;
        EXPECT_EQ(u32At(ico, start), 40u);
        EXPECT_EQ(u32At(ico, start + 4), size);
        EXPECT_EQ(u32At(ico, start + 8), 2 * size);
        EXPECT_EQ(u16At(ico, start + 12), 1u);
        EXPECT_EQ(u16At(ico, start + 14), static_cast<std::uint32_t>(image.bitsPerPixel));
        EXPECT_EQ(u32At(ico, start + 16), 0u);
        EXPECT_EQ(u32At(ico, start + 20), colourBytes + maskBytes);
        // The entry's byte count must cover the whole image. For the first one that is 40 + 4 * 2
        // + 128 + 128 = 304.
        EXPECT_EQ(u32At(ico, 6 + 16 * i + 8),
                  40 + 4 * static_cast<std::size_t>(image.colours) + colourBytes + maskBytes);
    }
}

TEST_F(ArtIcon, PaneIsWhiteWithBlackOutlineOnATransparentBackground) {
    // Every image shows a white pane with black pixels around it, transparent corners, and
    // black beneath every transparent pixel so the screen shows through unchanged.
    for (std::size_t i = 0; i < Images.size(); ++i) {
        SCOPED_TRACE(i);
        const Decoded image = decode(ico, i);
        const int last = image.size - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_TRUE(image.clear(x, y)) << x << "," << y;
        // A point just below the middle, inside the pane: (16, 20) at 32 pixels and (8, 10) at 16.
        EXPECT_EQ(image.at(image.size / 2, image.size * 5 / 8), White);
        int opaqueBlack = 0;
        for (int y = 0; y < image.size; ++y) {
            for (int x = 0; x < image.size; ++x) {
                if (image.clear(x, y)) {
                    EXPECT_EQ(image.at(x, y), Black) << x << "," << y;
                } else {
                    opaqueBlack += image.at(x, y) == Black;
                }
            }
        }
        EXPECT_GT(opaqueBlack, 2 * image.size);
    }
}

TEST_F(ArtIcon, ColourImagesHaveACyanTitleBarAGreyShadowAndASlant) {
    // In 16 colours the cyan bar lies above the white pane, the grey shadow reaches further
    // right and lower than the pane, and the pane leans: its top row starts right of its
    // bottom row.
    for (std::size_t i = 1; i < Images.size(); ++i) {
        SCOPED_TRACE(i);
        const Decoded image = decode(ico, i);
        // Maxima start at -1 and the minimum at image.size, so the first matching pixel always
        // replaces them, and a maximum still at -1 means the colour was not found.
        int cyanBottom = -1, whiteTop = image.size, whiteBottom = -1, whiteRight = -1;
        int greyBottom = -1, greyRight = -1;
        for (int y = 0; y < image.size; ++y) {
            for (int x = 0; x < image.size; ++x) {
                // Transparent pixels are black underneath and do not belong to the drawing.
                if (image.clear(x, y)) continue;
                const Rgb pixel = image.at(x, y);
                EXPECT_TRUE(pixel == Black || pixel == White || pixel == Cyan || pixel == Grey)
                    << x << "," << y;
                if (pixel == Cyan) cyanBottom = std::max(cyanBottom, y);
                if (pixel == White) {
                    whiteTop = std::min(whiteTop, y);
                    whiteBottom = std::max(whiteBottom, y);
                    whiteRight = std::max(whiteRight, x);
                }
                if (pixel == Grey) {
                    greyBottom = std::max(greyBottom, y);
                    greyRight = std::max(greyRight, x);
                }
            }
        }
        ASSERT_GE(cyanBottom, 0);
        ASSERT_GE(greyBottom, 0);
        EXPECT_LT(cyanBottom, whiteTop);
        EXPECT_GT(greyBottom, whiteBottom);
        EXPECT_GT(greyRight, whiteRight);
        // The leftmost opaque white column of a row, or -1 if it has none.
        const auto firstWhite = [&](int y) {
            for (int x = 0; x < image.size; ++x)
                if (!image.clear(x, y) && image.at(x, y) == White) return x;
            return -1;
        };
        EXPECT_GT(firstWhite(whiteTop), firstWhite(whiteBottom));
    }
}

} // namespace
