#pragma once

#include "platform/IndexedArray.h"

#include <cstdint>

namespace zeltor {

// The five enemy slots bind one element of each enemy array and one enemy sprite.
inline constexpr std::int16_t kEnemySlots = 5;
template <typename T> using EnemySlots = IndexedArray<T, kEnemySlots>;

} // namespace zeltor
