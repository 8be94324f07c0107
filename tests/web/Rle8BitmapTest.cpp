#include "web/Rle8Bitmap.h"
#include "form/WindowDesign.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace zeltor::web {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t read32(const Bytes& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

Bytes asset(const std::string& name) {
    std::ifstream in(std::string(ZELTOR_ASSETS_DIR) + "/" + name + ".bmp", std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// Every pixel of a bitmap as its colour, 0xRRGGBB, top row first: plain 8-bit bitmaps and
// BI_RLE8 ones alike, as the reference that the page's decoded pictures are held to.
std::vector<std::uint32_t> colours(const Bytes& bmp) {
    const std::uint32_t offset = read32(bmp, 10);
    const std::uint32_t width = read32(bmp, 18);
    const std::uint32_t height = read32(bmp, 22);
    const std::uint32_t used = read32(bmp, 46) ? read32(bmp, 46) : 256;
    const auto colour = [&](std::uint8_t index) {
        if (index >= used) throw std::out_of_range("an index outside the palette");
        const std::size_t at = 54 + 4 * std::size_t{index};
        return std::uint32_t{bmp.at(at + 2)} << 16 | std::uint32_t{bmp.at(at + 1)} << 8 |
               bmp.at(at);
    };
    std::vector<std::uint32_t> pixels(std::size_t{width} * height, 0xFF000000u);
    const auto set = [&](std::size_t x, std::size_t row, std::uint8_t index) {
        if (x >= width || row >= height) throw std::out_of_range("a pixel outside the picture");
        pixels[(height - 1 - row) * width + x] = colour(index);
    };
    if (read32(bmp, 30) == 0) {
        const std::size_t stride = (width + 3) & ~3u;
        for (std::size_t row = 0; row < height; ++row)
            for (std::size_t x = 0; x < width; ++x)
                set(x, row, bmp.at(offset + row * stride + x));
        return pixels;
    }
    std::size_t at = offset;
    std::size_t x = 0;
    std::size_t row = 0;
    for (;;) {
        const std::uint8_t count = bmp.at(at++);
        const std::uint8_t value = bmp.at(at++);
        if (count) {
            for (int i = 0; i < count; ++i)
                set(x++, row, value);
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            throw std::invalid_argument("a delta, which the encoder never writes");
        } else {
            for (int i = 0; i < value; ++i)
                set(x++, row, bmp.at(at++));
            at += value % 2;
        }
    }
    if (at != bmp.size() || read32(bmp, 2) != bmp.size() || read32(bmp, 34) != bmp.size() - offset)
        throw std::invalid_argument("sizes in the headers that do not match the file");
    return pixels;
}

// Each of the program's pictures, run-length encoded for the page, has every pixel of the stored
// one in the same colour, every pixel written once, and takes a small part of the stored size.
TEST(WebRle8Bitmap, EveryPictureKeepsEveryPixel) {
    for (const char* name : design::kPictureNames) {
        SCOPED_TRACE(name);
        const Bytes stored = asset(name);
        ASSERT_FALSE(stored.empty());
        const Bytes rle = rle8Bitmap(stored);
        const std::vector<std::uint32_t> decoded = colours(rle);
        EXPECT_EQ(decoded, colours(stored));
        for (const std::uint32_t pixel : decoded)
            ASSERT_EQ(pixel & 0xFF000000u, 0u) << "a pixel left unwritten";
        EXPECT_LT(rle.size() * 2, stored.size());
    }
}

// Rows of every mix of runs and single pixels, at every width from 1 to 300 (past the longest
// run of 255), come back the same: a run next to singles, singles of an odd count, a row of one.
TEST(WebRle8Bitmap, AnyRowComesBackTheSame) {
    for (std::uint32_t width = 1; width <= 300; ++width) {
        SCOPED_TRACE(width);
        const std::uint32_t height = 3;
        const std::uint32_t stride = (width + 3) & ~3u;
        Bytes bmp(1078 + std::size_t{stride} * height, 0);
        bmp[0] = 'B';
        bmp[1] = 'M';
        const auto put = [&](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bmp[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        };
        put(2, static_cast<std::uint32_t>(bmp.size()));
        put(10, 1078);
        put(14, 40);
        put(18, width);
        put(22, height);
        put(26, 1u | 8u << 16);
        for (std::uint32_t i = 0; i < 256; ++i)
            put(54 + 4 * i, i * 0x010203u);
        for (std::uint32_t row = 0; row < height; ++row)
            for (std::uint32_t x = 0; x < width; ++x) {
                // Row 0 one run; row 1 all singles; row 2 runs of 1, 2, 3... pixels.
                std::uint32_t index = row == 0 ? 7 : row == 1 ? x * 37 + 1 : 0;
                if (row == 2)
                    for (std::uint32_t run = 1, start = 0; start <= x; start += run++)
                        index = run;
                bmp[1078 + row * stride + x] = static_cast<std::uint8_t>(index);
            }
        EXPECT_EQ(colours(rle8Bitmap(bmp)), colours(bmp));
    }
}

// A file that is no plain 8-bit bitmap is refused rather than written wrong.
TEST(WebRle8Bitmap, RefusesOtherFiles) {
    const Bytes ship = asset("ship");
    Bytes compressed = ship;
    compressed[30] = 1;
    Bytes fourBits = ship;
    fourBits[28] = 4;
    Bytes unknownIndex = ship;
    unknownIndex[10] = 54; // the pixels straight after the headers, no palette before them
    unknownIndex[11] = 0;
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes{}},           {"cut short", Bytes(ship.begin(), ship.begin() + 100)},
        {"compressed", compressed},   {"4 bits a pixel", fourBits},
        {"no palette", unknownIndex},
    };
    for (const auto& [what, bad] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(rle8Bitmap(bad), std::invalid_argument);
    }
}

} // namespace
} // namespace zeltor::web
