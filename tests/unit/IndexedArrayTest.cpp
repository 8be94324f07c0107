// The bounds-checked arrays behind the enemy slots.
#include "form/EnemySlots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace zeltor::test {
namespace {

// Indexes 0 to 4 reach their own elements; any other index is refused, never read or written.
TEST(UnitIndexedArray, EnemySlotsCheckTheirBounds) {
    EnemySlots<std::int16_t> slots;
    for (std::int16_t i = 0; i < kEnemySlots; ++i)
        slots(i) = static_cast<std::int16_t>(100 + i);
    for (std::int16_t i = 0; i < kEnemySlots; ++i)
        EXPECT_EQ(slots(i), 100 + i);
    for (std::int16_t outside :
         {std::int16_t{-1}, std::int16_t{5}, std::int16_t{-32768}, std::int16_t{32767}}) {
        EXPECT_THROW(slots(outside) = 1, std::out_of_range) << outside;
        const auto& readOnly = slots;
        EXPECT_THROW(static_cast<void>(readOnly(outside)), std::out_of_range) << outside;
    }
}

} // namespace
} // namespace zeltor::test
