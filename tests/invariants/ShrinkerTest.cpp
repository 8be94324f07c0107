// Shrinking a failing event list down to the events the failure needs.
#include "Shrinker.h"

#include "script/FormCatalog.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zeltor::invariants {
namespace {

using namespace script;
using Events = std::vector<Command>;

// Fails when the list holds `needles` in their order, with anything in between.
bool holdsInOrder(const Events& events, const Events& needles) {
    std::size_t found = 0;
    for (const Command& event : events)
        if (found < needles.size() && event == needles[found]) ++found;
    return found == needles.size();
}

struct ShrinkCase {
    const char* name;
    Events needles;
    std::size_t length; // of the noisy list around them
    int copies;         // how often the needles are repeated in it
};

class InvariantsShrinker : public ::testing::TestWithParam<ShrinkCase> {};

// A list that fails only through a few of its events shrinks to exactly those, in their order,
// however much noise and however many spare copies of them surround them.
TEST_P(InvariantsShrinker, KeepsOnlyTheNeededEvents) {
    const ShrinkCase& c = GetParam();
    std::mt19937 random(7);
    Events events;
    for (int copy = 0; copy < c.copies; ++copy)
        for (const Command& needle : c.needles) {
            // Made in place: GCC 12 warns of a false uninitialized read in a moved temporary.
            for (std::size_t i = 0; i < c.length / (c.needles.size() * c.copies); ++i)
                events.emplace_back(std::in_place_type<Advance>,
                                    (static_cast<std::int64_t>(random() % 100) + 1000) * 1000);
            events.push_back(needle);
        }
    const auto fails = [&](const Events& list) { return holdsInOrder(list, c.needles); };
    ASSERT_TRUE(fails(events));

    EXPECT_EQ(shrinkEvents(events, fails), c.needles);
}

const ShrinkCase kCases[] = {
    {"OneEventInAThousand", {KeyDown{37}}, 1000, 1},
    {"TwoEventsFarApart", {KeyDown{32}, Fire{timerIndex(&ZeltorForm::tmrMoveEnemy)}}, 5000, 1},
    {"ThreeEventsRepeated",
     {Click{Button::Start}, QueueDraws{{0.0f, 0.5f}}, Advance{3'000'000}},
     3000,
     4},
    {"AtTheVeryEnd", {Click{Button::Close}}, 10, 1},
};

INSTANTIATE_TEST_SUITE_P(, InvariantsShrinker, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zeltor::invariants
