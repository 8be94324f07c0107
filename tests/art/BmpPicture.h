#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Palette indexes of the named colours.
namespace ink {
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t White = 255;
inline constexpr std::uint8_t Red = 224;
inline constexpr std::uint8_t Yellow = 252;
inline constexpr std::uint8_t Green = 28;
inline constexpr std::uint8_t Blue = 3;
inline constexpr std::uint8_t Cyan = 31;
inline constexpr std::uint8_t Magenta = 227;
inline constexpr std::uint8_t Olive = 145;
} // namespace ink

// A committed 8-bit BMP seen through its pixels, x right and y down from the top-left pixel.
class BmpPicture {
public:
    explicit BmpPicture(const std::string& assetName);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const;
    int count(std::uint8_t index) const;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    int width_;
    int height_;
};
