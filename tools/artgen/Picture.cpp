/*
 * Keeps a picture as one flat array of palette indexes; reads, writes and fills all go through one
 * offset calculation that also does the bounds check.
 */
#include "Picture.h"

#include <stdexcept>

namespace artgen {

Picture::Picture(int width, int height, std::uint8_t fill)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("empty picture");
}

std::uint8_t Picture::at(int x, int y) const {
    return pixels_[offset(x, y)];
}

void Picture::set(int x, int y, std::uint8_t index) {
    pixels_[offset(x, y)] = index;
}

// A rectangle that runs over the edge throws at its first outside pixel, with the pixels before it
// already painted; a zero or negative size paints nothing.
void Picture::fillRect(int left, int top, int width, int height, std::uint8_t index) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            set(x, y, index);
}

// Drawing off the picture is a mistake in the artwork, so it fails loudly.
std::size_t Picture::offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel outside the picture");
    // In a picture 41 wide, pixel (3, 2) is entry 2 * 41 + 3 = 85.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

} // namespace artgen
