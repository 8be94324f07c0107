/*
 * Checks the headers, then passes over the pixels twice: the first gathers the used palette
 * entries and numbers them afresh, the second encodes each row in those new numbers. The output
 * grows in file order, copied headers, palette, then pixel data, and the header fields that depend
 * on its sizes are patched last.
 */
#include "web/Rle8Bitmap.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace zeltor::web {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kRle8 = 1;

// Reads little-endian. The top byte is widened to unsigned before its shift, which could otherwise
// reach the sign bit of an int.
std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw std::invalid_argument("the bitmap is cut short");
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Does not check the range: the four bytes from `at` must already exist, as they do in the copied
// headers.
void write32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

std::vector<std::uint8_t> rle8Bitmap(const std::vector<std::uint8_t>& bmp) {
    if (bmp.size() < kFileHeader + kInfoHeader || bmp[0] != 'B' || bmp[1] != 'M')
        throw std::invalid_argument("not a Windows bitmap");
    const std::uint32_t offset = read32(bmp, 10);
    const std::uint32_t width = read32(bmp, 18);
    const auto height = static_cast<std::int32_t>(read32(bmp, 22));
    // Two 16-bit fields in one read: the planes (1) in the low half, the bits a pixel (8) in the
    // high half.
    const std::uint32_t planesAndBits = read32(bmp, 26);
    if (read32(bmp, 14) != kInfoHeader || planesAndBits != (1u | 8u << 16) ||
        read32(bmp, 30) != 0 || height <= 0 || width == 0 || offset < kFileHeader + kInfoHeader)
        throw std::invalid_argument("not an uncompressed bottom-up bitmap of 8 bits a pixel");
    // Stored rows are padded to a multiple of 4 bytes: a width of 5 gives 8.
    const std::size_t stride = (width + 3) & ~std::size_t{3};
    const auto rows = static_cast<std::size_t>(height);
    if (offset + stride * rows > bmp.size()) throw std::invalid_argument("the bitmap is cut short");

    // Only the palette entries that some pixel uses, renumbered in their order.
    std::array<int, 256> renumbered;
    renumbered.fill(-1);
    std::vector<std::uint8_t> palette;
    const std::size_t stored = kFileHeader + kInfoHeader;
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t index = bmp[offset + row * stride + x];
            if (renumbered[index] >= 0) continue;
            // The palette must fit between the headers and the pixels: index 255 needs an offset
            // of at least 54 + 4 * 256 = 1078.
            if (stored + 4 * (index + 1u) > offset)
                throw std::invalid_argument("a pixel lies outside the palette");
            // Numbers follow first use, from the bottom row up: if 7 is met first and then 2, they
            // become 0 and 1.
            renumbered[index] = static_cast<int>(palette.size() / 4);
            palette.insert(palette.end(),
                           bmp.begin() + static_cast<std::ptrdiff_t>(stored + 4 * index),
                           bmp.begin() + static_cast<std::ptrdiff_t>(stored + 4 * index + 4));
        }
    std::vector<std::uint8_t> rle(bmp.begin(), bmp.begin() + stored);
    rle.insert(rle.end(), palette.begin(), palette.end());
    const std::size_t pixels = rle.size();

    // Each row, bottom first as stored: a run of one index as (count, index); three or more
    // pixels without a run among them as (0, count, the indexes), padded to an even length;
    // each row ended by end-of-line (0, 0), the last by end-of-bitmap (0, 1).
    std::vector<std::uint8_t> line(width);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t x = 0; x < width; ++x)
            line[x] = static_cast<std::uint8_t>(renumbered[bmp[offset + row * stride + x]]);
        // Stops at 255 because a count is a single byte; a longer run continues in another pair.
        const auto runAt = [&](std::size_t x) {
            std::size_t run = 1;
            while (x + run < width && run < 255 && line[x + run] == line[x])
                ++run;
            return run;
        };
        for (std::size_t x = 0; x < width;) {
            std::size_t single = 0;
            while (x + single < width && single < 255 && runAt(x + single) == 1)
                ++single;
            // After a 0, the counts 1 and 2 would read as end-of-bitmap and a position move, so
            // one or two lone pixels go out as runs of 1. The row 5 5 5 1 2 3 becomes 3 5, then 0
            // 3 1 2 3 and a padding 0.
            if (single >= 3) {
                rle.push_back(0);
                rle.push_back(static_cast<std::uint8_t>(single));
                rle.insert(rle.end(), line.begin() + static_cast<std::ptrdiff_t>(x),
                           line.begin() + static_cast<std::ptrdiff_t>(x + single));
                if (single % 2) rle.push_back(0);
                x += single;
                continue;
            }
            const std::size_t run = runAt(x);
            rle.push_back(static_cast<std::uint8_t>(run));
            rle.push_back(line[x]);
            x += run;
        }
        rle.push_back(0);
        rle.push_back(row + 1 == rows ? 1 : 0);
    }
    const std::uint32_t colours = static_cast<std::uint32_t>(palette.size() / 4);
    write32(rle, 10, static_cast<std::uint32_t>(pixels));
    write32(rle, 46, colours);
    // Zero here means that every palette colour matters.
    write32(rle, 50, 0);
    write32(rle, 2, static_cast<std::uint32_t>(rle.size()));
    write32(rle, 30, kRle8);
    write32(rle, 34, static_cast<std::uint32_t>(rle.size() - pixels));
    return rle;
}

} // namespace zeltor::web
