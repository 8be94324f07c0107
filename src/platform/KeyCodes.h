#pragma once

#include <cstdint>

namespace zeltor {

// Windows virtual-key codes, as the window's key events carry them.
inline constexpr std::int16_t vbKeySpace = 32;
inline constexpr std::int16_t vbKeyLeft = 37;
inline constexpr std::int16_t vbKeyUp = 38;
inline constexpr std::int16_t vbKeyRight = 39;
inline constexpr std::int16_t vbKeyDown = 40;
inline constexpr std::int16_t vbKeyS = 83;

} // namespace zeltor
