/*
 * Turns a list of palette images into the bytes of one icon file. Every image is first checked and
 * encoded on its own into a header, a palette, a colour bitmap and a mask. The directory is then
 * written from the encoded lengths, and the image bytes follow in the same order. A malformed
 * image throws before any output is returned.
 */
#include "IcoWriter.h"

#include "LittleEndian.h"

#include <stdexcept>

namespace artgen {

namespace {

constexpr std::uint32_t DirectoryHeaderSize = 6;
constexpr std::uint32_t DirectoryEntrySize = 16;
constexpr std::uint32_t InfoHeaderSize = 40;

std::uint32_t rowBytes(int width, int bitsPerPixel) {
    const auto bits = static_cast<std::uint32_t>(width * bitsPerPixel);
    // Rounds up to whole 32-bit units: 16 pixels at 1 bit are 16 bits and take 4 bytes, while 32
    // pixels at 4 bits take 16.
    return (bits + 31) / 32 * 4;
}

// Packs rows bottom first, most significant bits leftmost, each row padded to 4 bytes.
void putRows(std::vector<std::uint8_t>& out, int size, int bitsPerPixel, const auto& valueAt) {
    const std::uint32_t stride = rowBytes(size, bitsPerPixel);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < size; ++x) {
            const int bit = x * bitsPerPixel;
            // At 4 bits, x = 0 gives shift 4 and x = 1 gives shift 0. Both depths divide 8, so no
            // pixel straddles two bytes.
            const int shift = 8 - bitsPerPixel - bit % 8;
            row[static_cast<std::size_t>(bit / 8)] |=
                static_cast<std::uint8_t>(valueAt(x, y) << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::vector<std::uint8_t> encodeImage(const IconImage& image) {
    const auto count = static_cast<std::size_t>(image.size * image.size);
    // The exact lengths keep every at(x, y) lookup below inside both pixel arrays, and the palette
    // must have 2 or 16 entries to match the depth.
    if ((image.bitsPerPixel != 1 && image.bitsPerPixel != 4) ||
        image.palette.size() != (std::size_t{1} << image.bitsPerPixel) ||
        image.pixels.size() != count || image.transparent.size() != count)
        throw std::invalid_argument("malformed icon image");

    const auto size = static_cast<std::uint32_t>(image.size);
    // A 32-pixel image at 4 bits has 16 * 32 = 512 colour bytes and 4 * 32 = 128 mask bytes.
    const std::uint32_t colourBytes = rowBytes(image.size, image.bitsPerPixel) * size;
    const std::uint32_t maskBytes = rowBytes(image.size, 1) * size;
    const auto at = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(image.size) +
               static_cast<std::size_t>(x);
    };

    std::vector<std::uint8_t> out;
    putU32(out, InfoHeaderSize);
    putU32(out, size);
    putU32(out, 2 * size); // the colour bitmap and the mask stacked
    putU16(out, 1);
    putU16(out, static_cast<std::uint32_t>(image.bitsPerPixel));
    putU32(out, 0);
    putU32(out, colourBytes + maskBytes);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    for (const Rgb& rgb : image.palette) {
        out.push_back(rgb.blue);
        out.push_back(rgb.green);
        out.push_back(rgb.red);
        out.push_back(0);
    }
    // A transparent pixel is black in the colour bitmap and set in the mask, so the
    // screen shows through unchanged.
    putRows(out, image.size, image.bitsPerPixel,
            [&](int x, int y) { return image.transparent[at(x, y)] ? 0 : image.pixels[at(x, y)]; });
    putRows(out, image.size, 1, [&](int x, int y) { return image.transparent[at(x, y)] ? 1 : 0; });
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeIco(const std::vector<IconImage>& images) {
    std::vector<std::vector<std::uint8_t>> encoded;
    // Encoding comes first because each directory entry needs its image's byte length.
    for (const IconImage& image : images)
        encoded.push_back(encodeImage(image));

    std::vector<std::uint8_t> out;
    putU16(out, 0);
    putU16(out, 1); // icon, not cursor
    putU16(out, static_cast<std::uint32_t>(images.size()));
    // Image data starts right after the directory: with two images, at 6 + 2 * 16 = 38.
    auto offset =
        DirectoryHeaderSize + DirectoryEntrySize * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        // A size of 256 wraps to 0 here, which is how the format writes 256.
        out.push_back(static_cast<std::uint8_t>(image.size));
        out.push_back(static_cast<std::uint8_t>(image.size));
        out.push_back(static_cast<std::uint8_t>(image.palette.size()));
        out.push_back(0);
        putU16(out, 1);
        putU16(out, static_cast<std::uint32_t>(image.bitsPerPixel));
        putU32(out, static_cast<std::uint32_t>(encoded[i].size()));
        putU32(out, offset);
        offset += static_cast<std::uint32_t>(encoded[i].size());
    }
    for (const auto& bytes : encoded)
        out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

} // namespace artgen
