#include "BmpWriter.h"

#include "LittleEndian.h"
#include "Palette.h"

namespace artgen {

namespace {
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t PixelDataOffset = FileHeaderSize + InfoHeaderSize + 4 * PaletteSize;
} // namespace

std::vector<std::uint8_t> encodeBmp(const Picture& picture) {
    const auto width = static_cast<std::uint32_t>(picture.width());
    const auto height = static_cast<std::uint32_t>(picture.height());
    const std::uint32_t stride = (width + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * height;

    std::vector<std::uint8_t> out;
    out.reserve(PixelDataOffset + imageSize);

    // File header.
    out.push_back('B');
    out.push_back('M');
    putU32(out, PixelDataOffset + imageSize);
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, PixelDataOffset);

    // BITMAPINFOHEADER; a positive height means rows are stored bottom first.
    putU32(out, InfoHeaderSize);
    putU32(out, width);
    putU32(out, height);
    putU16(out, 1); // planes
    putU16(out, 8); // bits per pixel
    putU32(out, 0); // BI_RGB, uncompressed
    putU32(out, imageSize);
    putU32(out, 0); // no preferred resolution
    putU32(out, 0);
    putU32(out, PaletteSize); // colours used
    putU32(out, 0);           // all colours important

    // Palette as blue, green, red, reserved.
    for (int i = 0; i < PaletteSize; ++i) {
        const Rgb rgb = paletteEntry(i);
        out.push_back(rgb.blue);
        out.push_back(rgb.green);
        out.push_back(rgb.red);
        out.push_back(0);
    }

    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x)
            out.push_back(picture.at(x, y));
        for (std::uint32_t pad = width; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

} // namespace artgen
