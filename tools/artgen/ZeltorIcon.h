#pragma once

#include "IcoWriter.h"

#include <vector>

namespace artgen {

// The program's icon: 32 x 32 in 2 colours, 32 x 32 in 16 colours, 16 x 16 in 16 colours.
std::vector<IconImage> drawZeltorIcon();

} // namespace artgen
