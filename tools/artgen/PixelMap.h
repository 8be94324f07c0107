#pragma once

#include "Picture.h"

#include <string_view>
#include <vector>

namespace artgen {

// Text pixel maps: one line per row, top row first, one character per pixel:
// '.' black, 'W' white, 'R' red, 'Y' yellow, 'G' green, 'B' blue, 'C' cyan, 'M' magenta,
// 'O' olive. Blank lines before and after the rows are ignored, so a map can be written as a
// raw string literal that starts and ends on its own line.
Picture pictureFromMap(std::string_view map);

// The rows of a map, without the blank lines around them.
std::vector<std::string_view> mapRows(std::string_view map);

// Lays a map over a picture of the same size; '-' keeps the pixel underneath.
void overlayMap(Picture& picture, std::string_view map);

} // namespace artgen
