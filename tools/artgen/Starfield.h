#pragma once

#include "Picture.h"

namespace artgen {

// The play field's background: 409 x 408 pixels of black sky with stars and a ringed planet.
inline constexpr int StarfieldWidth = 409;
inline constexpr int StarfieldHeight = 408;

Picture drawStarfield();

} // namespace artgen
