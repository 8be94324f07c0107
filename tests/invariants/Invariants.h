#pragma once

#include "game/frmZeltor.h"

#include <optional>
#include <string>

namespace zeltor::invariants {

// What must hold between any two events the platform delivers: the three invariants of the game's
// states, the ranges of the form variables, the places the sprites can take, and the controls
// that mirror a variable (the score boxes, the enemy sprites, the beam). Gives the first broken
// one, with the values that break it, or nothing when all hold.
std::optional<std::string> findBrokenInvariant(const frmZeltor& form);

} // namespace zeltor::invariants
