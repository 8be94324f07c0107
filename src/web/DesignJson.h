#pragma once

#include "form/WindowDesign.h"

#include <string>
#include <vector>

namespace zeltor::web {

// The window's text boxes in their stored order, as the page numbers them (zeltor_text).
const std::vector<const design::Control*>& textBoxes();

// The window's stored description, in pixels, for the page to build its window from (see
// DesignJson.cpp): one JSON object, written into the page at build time.
std::string designJson();

} // namespace zeltor::web
