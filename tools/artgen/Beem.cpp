#include "Sprites.h"

#include "PixelMap.h"

namespace artgen {

// A red bar framed in white on the left, the right and the bottom.
Picture drawBeem() {
    return pictureFromMap(R"(
WRRRW
WRRRW
WRRRW
WRRRW
WRRRW
WRRRW
WRRRW
WRRRW
WRRRW
WRRRW
WWWWW
)");
}

} // namespace artgen
