#pragma once

#include "Palette.h"

#include <cstdint>
#include <vector>

namespace artgen {

// One image of an icon: palette indexes plus a mask of the pixels that let the screen through.
struct IconImage {
    int size = 0;         // width and height in pixels
    int bitsPerPixel = 0; // 1 or 4
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels; // rows top first
    std::vector<bool> transparent;    // rows top first
};

// The bytes of a .ico file holding the images in the given order.
std::vector<std::uint8_t> encodeIco(const std::vector<IconImage>& images);

} // namespace artgen
