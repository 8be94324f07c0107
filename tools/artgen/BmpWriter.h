#pragma once

#include "Picture.h"

#include <cstdint>
#include <vector>

namespace artgen {

// The bytes of an uncompressed 8-bit BMP file with the full 256-entry palette.
std::vector<std::uint8_t> encodeBmp(const Picture& picture);

} // namespace artgen
