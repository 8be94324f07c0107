#include "Palette.h"

#include <array>
#include <stdexcept>

namespace artgen {

namespace {
// The top level is 0xFF rather than 0xE0 so that full red, green and white exist.
constexpr std::array<std::uint8_t, 8> RedGreenLevels = {0x00, 0x20, 0x40, 0x60,
                                                        0x80, 0xA0, 0xC0, 0xFF};
constexpr std::array<std::uint8_t, 4> BlueLevels = {0x00, 0x40, 0x80, 0xFF};
} // namespace

Rgb paletteEntry(int index) {
    if (index < 0 || index >= PaletteSize) throw std::out_of_range("palette index");
    return Rgb{RedGreenLevels[static_cast<std::size_t>(index / 32)],
               RedGreenLevels[static_cast<std::size_t>(index / 4 % 8)],
               BlueLevels[static_cast<std::size_t>(index % 4)]};
}

} // namespace artgen
