#pragma once

#include "form/WindowDesign.h"

#include <array>
#include <span>

namespace zeltor::web {

// The program's pictures as the page decodes them: Windows bitmap files, run-length encoded, in
// the order of design::kPictureNames. Made at build time from the assets.
extern const std::array<std::span<const unsigned char>, design::kPictureNames.size()> kPictureFiles;

} // namespace zeltor::web
