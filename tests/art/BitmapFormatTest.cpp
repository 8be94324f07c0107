/*
 * Checks a table of 8-bit BMP pictures against the exact byte layout they must have: file header,
 * information header, palette, padded rows and the colours drawn. The Pictures table drives the
 * tests, and SCOPED_TRACE adds the picture's name to a failure. The header, palette and padding
 * tests read raw bytes through readAsset, while the colour test goes through BmpPicture, which
 * does the row flipping and skips the padding itself.
 */
#include "AssetFile.h"
#include "BmpPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

struct PictureFile {
    const char* name;
    int width;
    int height;
    // Pixel data offset plus stride times height: starfield.bmp gives 1078 + 412 * 408 = 169174,
    // and a 41 x 51 sprite gives 1078 + 44 * 51 = 3322.
    std::size_t fileSize;
    std::set<std::uint8_t> colours;
};

const std::vector<PictureFile> Pictures = {
    {"starfield.bmp",
     409,
     408,
     169174,
     {ink::Black, ink::White, ink::Yellow, ink::Red, ink::Olive}},
    {"ship.bmp", 41, 51, 3322, {ink::Black, ink::Green, ink::Yellow, ink::Red}},
    {"enemy.bmp", 41, 51, 3322, {ink::Black, ink::Magenta, ink::Blue, ink::Cyan, ink::White}},
    {"shipbom.bmp", 41, 51, 3322, {ink::Red, ink::Black, ink::Yellow, ink::Green, ink::White}},
    {"enemybom.bmp",
     41,
     51,
     3322,
     {ink::Black, ink::Red, ink::Magenta, ink::Yellow, ink::Blue, ink::Cyan, ink::White}},
    {"beem.bmp", 5, 11, 1166, {ink::Red, ink::White}},
};

// A 14-byte file header, a 40-byte information header and 256 palette entries of 4 bytes: 14 + 40
// + 1024 = 1078.
constexpr std::size_t PixelDataOffset = 1078;

// Rounds the width, at one byte per pixel, up to a multiple of 4: 409 becomes 412, 41 becomes 44
// and 5 becomes 8.
std::size_t strideOf(const PictureFile& picture) {
    return (static_cast<std::size_t>(picture.width) + 3) / 4 * 4;
}

TEST(ArtBitmapFormat, FileHeaderNamesTheFileSizeAndThePixelOffset) {
    // Each picture starts with "BM", its own size, zero reserved words and pixels at byte 1078.
    for (const PictureFile& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        const std::vector<std::uint8_t> bytes = readAsset(picture.name);
        // ASSERT rather than EXPECT, because the plain indexing below has no bounds check and must
        // not run on a file of another size.
        ASSERT_EQ(bytes.size(), picture.fileSize);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(u32At(bytes, 2), picture.fileSize);
        EXPECT_EQ(u16At(bytes, 6), 0u);
        EXPECT_EQ(u16At(bytes, 8), 0u);
        EXPECT_EQ(u32At(bytes, 10), PixelDataOffset);
    }
}

TEST(ArtBitmapFormat, InfoHeaderDescribesUncompressedBottomUpEightBitPixels) {
    // The 40-byte information header gives the size, one plane, 8 bits and no compression.
    for (const PictureFile& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        const std::vector<std::uint8_t> bytes = readAsset(picture.name);
        EXPECT_EQ(u32At(bytes, 14), 40u);
        EXPECT_EQ(u32At(bytes, 18), static_cast<std::uint32_t>(picture.width));
        // A positive height: rows are stored bottom row first.
        EXPECT_EQ(u32At(bytes, 22), static_cast<std::uint32_t>(picture.height));
        EXPECT_EQ(u16At(bytes, 26), 1u);
        EXPECT_EQ(u16At(bytes, 28), 8u);
        EXPECT_EQ(u32At(bytes, 30), 0u);
        EXPECT_EQ(u32At(bytes, 34), strideOf(picture) * static_cast<std::size_t>(picture.height));
        // In the BMP format a count of 0 means the full palette for the bit depth, so at 8 bits
        // both values stand for 256 entries.
        const std::uint32_t coloursUsed = u32At(bytes, 46);
        EXPECT_TRUE(coloursUsed == 0 || coloursUsed == 256) << coloursUsed;
    }
}

TEST(ArtBitmapFormat, PaletteFollowsThreeThreeTwoLevels) {
    // Entry 32r + 4g + b carries red level r, green level g and blue level b, stored blue first.
    constexpr std::array<int, 8> redGreen = {0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xFF};
    constexpr std::array<int, 4> blue = {0x00, 0x40, 0x80, 0xFF};
    for (const PictureFile& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        const std::vector<std::uint8_t> bytes = readAsset(picture.name);
        for (std::size_t r = 0; r < 8; ++r) {
            for (std::size_t g = 0; g < 8; ++g) {
                for (std::size_t b = 0; b < 4; ++b) {
                    // The palette starts at byte 54, after both headers. For r = 7, g = 0, b = 0
                    // the entry is number 224, ink::Red, at byte 54 + 4 * 224 = 950.
                    const std::size_t entry = 54 + 4 * (32 * r + 4 * g + b);
                    EXPECT_EQ(bytes[entry], blue[b]) << "entry " << (entry - 54) / 4;
                    EXPECT_EQ(bytes[entry + 1], redGreen[g]) << "entry " << (entry - 54) / 4;
                    EXPECT_EQ(bytes[entry + 2], redGreen[r]) << "entry " << (entry - 54) / 4;
                    EXPECT_EQ(bytes[entry + 3], 0) << "entry " << (entry - 54) / 4;
                }
            }
        }
    }
}

TEST(ArtBitmapFormat, NamedColoursSitAtTheirPaletteIndexes) {
    // Each of the nine drawing colours has its red, green and blue at its palette index.
    struct Named {
        std::uint8_t index;
        int red, green, blue;
    };
    const std::vector<Named> named = {
        {ink::Black, 0, 0, 0},      {ink::White, 255, 255, 255}, {ink::Red, 255, 0, 0},
        {ink::Yellow, 255, 255, 0}, {ink::Green, 0, 255, 0},     {ink::Blue, 0, 0, 255},
        {ink::Cyan, 0, 255, 255},   {ink::Magenta, 255, 0, 255}, {ink::Olive, 128, 128, 64},
    };
    // One picture is enough here, since the palette test above holds every listed picture to the
    // same 256 entries. ink::Olive, for example, is 145 = 32 * 4 + 4 * 4 + 1, so its levels are
    // 0x80, 0x80 and 0x40, or 128, 128 and 64.
    const std::vector<std::uint8_t> bytes = readAsset("ship.bmp");
    for (const Named& colour : named) {
        const std::size_t entry = 54 + 4 * std::size_t{colour.index};
        SCOPED_TRACE(static_cast<int>(colour.index));
        EXPECT_EQ(bytes[entry + 2], colour.red);
        EXPECT_EQ(bytes[entry + 1], colour.green);
        EXPECT_EQ(bytes[entry], colour.blue);
    }
}

TEST(ArtBitmapFormat, RowsArePaddedWithZerosToFourBytes) {
    // The bytes after each row's last pixel, up to the next multiple of 4, are zero.
    for (const PictureFile& picture : Pictures) {
        SCOPED_TRACE(picture.name);
        const std::vector<std::uint8_t> bytes = readAsset(picture.name);
        const std::size_t stride = strideOf(picture);
        ASSERT_EQ(bytes.size(),
                  PixelDataOffset + stride * static_cast<std::size_t>(picture.height));
        // Rows are counted in stored order, so row 0 in a failure message is the bottom of the
        // picture.
        for (int row = 0; row < picture.height; ++row) {
            const std::size_t start = PixelDataOffset + static_cast<std::size_t>(row) * stride;
            // Runs over columns 409 to 411 for the starfield and 41 to 43 for a sprite; a width
            // divisible by 4 would have no padding to check.
            for (std::size_t pad = static_cast<std::size_t>(picture.width); pad < stride; ++pad)
                EXPECT_EQ(bytes[start + pad], 0) << "stored row " << row;
        }
    }
}

TEST(ArtBitmapFormat, EachPictureUsesExactlyItsListedColours) {
    // No pixel has a colour outside the picture's list, and every listed colour is drawn.
    for (const PictureFile& file : Pictures) {
        SCOPED_TRACE(file.name);
        const BmpPicture picture(file.name);
        std::set<std::uint8_t> used;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                used.insert(picture.at(x, y));
        // Comparing whole sets catches both a stray colour and a listed one that no pixel uses.
        EXPECT_EQ(used, file.colours);
    }
}

} // namespace
