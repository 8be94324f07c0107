#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

// A palettised picture, one palette index per pixel, rows top first.
class Picture {
public:
    Picture(int width, int height, std::uint8_t fill);

    int width() const { return width_; }
    int height() const { return height_; }

    std::uint8_t at(int x, int y) const;
    void set(int x, int y, std::uint8_t index);
    void fillRect(int left, int top, int width, int height, std::uint8_t index);

private:
    std::size_t offset(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace artgen
