/*
 * Loads asset files whole into memory and decodes unsigned little-endian integers from them,
 * throwing when a file won't open or an offset runs past the end.
 */
#include "AssetFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<std::uint8_t> readAsset(const std::string& name) {
    const std::string path = std::string(ZELTOR_ASSETS_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Bytes 36 04 (hex) give 0x0436, which is 1078.
    return static_cast<std::uint32_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return u16At(bytes, offset) | u16At(bytes, offset + 2) << 16;
}
