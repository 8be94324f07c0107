#pragma once

#include "Picture.h"

namespace artgen {

// Sprite size of the ship, the enemy and both explosions.
inline constexpr int SpriteWidth = 41;
inline constexpr int SpriteHeight = 51;

Picture drawShip();
Picture drawEnemy();
Picture drawShipBom();
Picture drawEnemyBom(); // the enemy picture with a burst laid over it
Picture drawBeem();

} // namespace artgen
