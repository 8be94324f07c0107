/*
 * Reads a BMP's size from its header and looks up palette indexes by pixel position, turning
 * top-down rows into the stored bottom-up order.
 */
#include "BmpPicture.h"

#include "AssetFile.h"

#include <stdexcept>

namespace {
constexpr std::size_t PixelDataOffset = 1078;
}

// The size is read out of bytes_, so bytes_ must stay declared before width_ and height_, since
// members initialise in declaration order.
BmpPicture::BmpPicture(const std::string& assetName)
    : bytes_(readAsset(assetName)), width_(static_cast<int>(u32At(bytes_, 18))),
      height_(static_cast<int>(u32At(bytes_, 22))) {}

// Rows are stored bottom first, each padded to a multiple of 4 bytes.
std::uint8_t BmpPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel outside the picture");
    const std::size_t stride = (static_cast<std::size_t>(width_) + 3) / 4 * 4;
    return bytes_.at(PixelDataOffset + static_cast<std::size_t>(height_ - 1 - y) * stride +
                     static_cast<std::size_t>(x));
}

int BmpPicture::count(std::uint8_t index) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            n += at(x, y) == index;
    return n;
}
