#pragma once

#include <cstdint>
#include <vector>

namespace zeltor::web {

// The program's pictures for the page: an uncompressed Windows bitmap of 8 bits a pixel, as the
// assets hold it, written again run-length encoded (BI_RLE8) with the same pixels and only the
// palette entries they use, which any browser decodes and which is a few kB where the plain one
// is up to 169 kB. Throws std::invalid_argument for a file of another kind or cut short.
std::vector<std::uint8_t> rle8Bitmap(const std::vector<std::uint8_t>& bmp);

} // namespace zeltor::web
