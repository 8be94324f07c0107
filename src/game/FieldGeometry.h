#pragma once

#include <cstdint>

namespace zeltor {

// The play field's geometry as the rules see it, in twips from the top-left of the field's inner
// area: where the ship starts, how far the ship, the beam and the enemies step, the bounds they
// stay within and the windows in which the beam hits and an enemy crashes into the ship.
// Every bound is strict and holds for each axis by itself.

// The ship.
inline constexpr float kShipStartLeft = 2880;
inline constexpr float kShipStartTop = 5040;
inline constexpr std::int16_t kShipStep = 200;
inline constexpr float kShipLowerBound = 10; // on both axes
inline constexpr float kShipLeftUpperBound = 5400;
inline constexpr float kShipTopUpperBound = 5280;

// The beam leaves from the middle of the ship, rises each ship tick and leaves the field at its
// top edge.
inline constexpr float kBeemOffsetLeft = 300;
inline constexpr float kBeemStep = 250;
inline constexpr float kBeemLimit = 0;

// The enemies enter at the top edge and stay between 0 and these limits.
inline constexpr std::int16_t kEnemyStep = 200;
inline constexpr float kEnemyLeftLimit = 5300;
inline constexpr float kEnemyTopLimit = 5160;

// A beam hits an enemy whose place, the beam's offset taken off, lies within this window; an
// enemy crashes into the ship within the smaller one.
inline constexpr float kHitWindow = 400;
inline constexpr float kCrushWindow = 350;

} // namespace zeltor
