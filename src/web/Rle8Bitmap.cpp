#include "web/Rle8Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace zeltor::web {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kRle8 = 1;

std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw std::invalid_argument("the bitmap is cut short");
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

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
    const std::uint32_t planesAndBits = read32(bmp, 26);
    if (read32(bmp, 14) != kInfoHeader || planesAndBits != (1u | 8u << 16) ||
        read32(bmp, 30) != 0 || height <= 0 || width == 0 || offset < kFileHeader + kInfoHeader)
        throw std::invalid_argument("not an uncompressed bottom-up bitmap of 8 bits a pixel");
    const std::size_t stride = (width + 3) & ~std::size_t{3};
    const auto rows = static_cast<std::size_t>(height);
    if (offset + stride * rows > bmp.size()) throw std::invalid_argument("the bitmap is cut short");

    // The headers and palette as they are; then each row, bottom first as stored, as runs of
    // one palette index (count, index), ended by end-of-line (0, 0), the last by
    // end-of-bitmap (0, 1).
    std::vector<std::uint8_t> rle(bmp.begin(), bmp.begin() + offset);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::uint8_t* pixels = bmp.data() + offset + row * stride;
        for (std::size_t x = 0; x < width;) {
            std::size_t run = 1;
            while (x + run < width && run < 255 && pixels[x + run] == pixels[x])
                ++run;
            rle.push_back(static_cast<std::uint8_t>(run));
            rle.push_back(pixels[x]);
            x += run;
        }
        rle.push_back(0);
        rle.push_back(row + 1 == rows ? 1 : 0);
    }
    write32(rle, 2, static_cast<std::uint32_t>(rle.size()));
    write32(rle, 30, kRle8);
    write32(rle, 34, static_cast<std::uint32_t>(rle.size() - offset));
    return rle;
}

} // namespace zeltor::web
