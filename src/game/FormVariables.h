#pragma once

#include "form/EnemySlots.h"

#include <cstdint>

namespace zeltor {

// The window's form variables, in declaration order. Integers are 16 bits and signed; flags
// are true or false. Element i of each array belongs to enemy slot i. All start at 0 or false.
struct FormVariables {
    std::int16_t Hiscore = 0;  // the high score as read back from txtHiscore at each new game
    std::int16_t Score = 0;    // 0 at each new game, plus 100 for each enemy shot
    std::int16_t Shipleft = 0; // ships left, counting the one in play
    std::int16_t ShipDX = 0;   // the ship's step per ship tick: -200, 0 or 200 twips
    std::int16_t ShipDY = 0;
    EnemySlots<std::int16_t> EnemyDX; // each enemy's step per enemy tick: -200, 0 or 200 twips
    EnemySlots<std::int16_t> EnemyDY;
    bool BeemFlag = false;      // the beam is in flight
    EnemySlots<bool> EnemyFlag; // the slot's enemy is on the field
    bool GameoverFlag = false;  // no game is running
    bool CrushFlag = false;     // the ship has been hit and the crash is under way
};

} // namespace zeltor
