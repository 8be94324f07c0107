#pragma once

#include <cstdint>

namespace artgen {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr int PaletteSize = 256;

// Entry i = 32r + 4g + b: three bits of red, three of green, two of blue.
Rgb paletteEntry(int index);

// The nine palette indexes the pictures are drawn with.
namespace colour {
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t White = 255;
inline constexpr std::uint8_t Red = 224;
inline constexpr std::uint8_t Yellow = 252;
inline constexpr std::uint8_t Green = 28;
inline constexpr std::uint8_t Blue = 3;
inline constexpr std::uint8_t Cyan = 31;
inline constexpr std::uint8_t Magenta = 227;
inline constexpr std::uint8_t Olive = 145;
} // namespace colour

} // namespace artgen
