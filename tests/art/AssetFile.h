#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a committed file under assets/, read from the source tree.
std::vector<std::uint8_t> readAsset(const std::string& name);

// Little-endian fields at a byte offset.
std::uint32_t u16At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t offset);
