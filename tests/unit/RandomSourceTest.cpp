// The uniform random source: its range, its scripted draws, its count and its seeding.
#include "platform/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zeltor::test {
namespace {

std::vector<float> drawsOf(RandomSource& source, int count) {
    std::vector<float> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(source.next());
    return draws;
}

// Every draw lies in [0, 1) on the grid of 2^-24, so the largest is 1 - 2^-24 and no draw can
// round up to 1.0 (which would give an enemy Left of 5300 or a random step of 400).
TEST(UnitRandomSource, DrawsStayBelowOneOnTheGridOf24Bits) {
    RandomSource source(12345);
    float largest = 0;
    for (float draw : drawsOf(source, 1'000'000)) {
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
        const double scaled = static_cast<double>(draw) * 16'777'216.0;
        ASSERT_EQ(scaled, std::floor(scaled)) << draw;
        largest = std::max(largest, draw);
    }
    // A million draws come close to the top of the range: all 24 bits are used.
    EXPECT_GT(largest, 0.9999f);
}

// The draws are uniform enough that the game's 1-in-10 and 1-in-20 chances hold.
TEST(UnitRandomSource, DrawsSpreadEvenlyOverTenths) {
    RandomSource source(7);
    std::array<int, 10> tenths{};
    constexpr int kDraws = 200'000;
    for (float draw : drawsOf(source, kDraws))
        ++tenths.at(static_cast<std::size_t>(static_cast<double>(draw) * 10.0));
    for (int count : tenths) {
        EXPECT_GT(count, kDraws / 10 * 95 / 100);
        EXPECT_LT(count, kDraws / 10 * 105 / 100);
    }
}

// Scripted draws are served first and in order, then the generator's own draws follow, and
// served() counts both.
TEST(UnitRandomSource, ScriptedDrawsComeFirstAndAreCounted) {
    RandomSource scripted(99);
    RandomSource plain(99);
    scripted.enqueue(0.05f);
    scripted.enqueue(0.9f);
    scripted.enqueue(0.0f);
    EXPECT_EQ(scripted.served(), 0u);
    EXPECT_EQ(drawsOf(scripted, 3), (std::vector<float>{0.05f, 0.9f, 0.0f}));
    EXPECT_EQ(scripted.served(), 3u);
    EXPECT_EQ(drawsOf(scripted, 4), drawsOf(plain, 4));
    EXPECT_EQ(scripted.served(), 7u);
}

// The same seed gives the same sequence, also after reseeding; another seed gives another.
TEST(UnitRandomSource, SeedFixesTheSequence) {
    RandomSource first(2024);
    RandomSource second(2024);
    RandomSource other(2025);
    const std::vector<float> sequence = drawsOf(first, 50);
    EXPECT_EQ(drawsOf(second, 50), sequence);
    EXPECT_NE(drawsOf(other, 50), sequence);
    first.seed(2024);
    EXPECT_EQ(drawsOf(first, 50), sequence);
}

// Two sources from the system's entropy differ, so two runs of the program play differently.
TEST(UnitRandomSource, EntropySourcesDiffer) {
    RandomSource first = RandomSource::fromEntropy();
    RandomSource second = RandomSource::fromEntropy();
    EXPECT_NE(drawsOf(first, 8), drawsOf(second, 8));
}

// A source from the system's entropy tells its seed, and that seed plays its sequence again:
// a recording of a game starts with it. Draws and reseeding keep the value it reports true.
TEST(UnitRandomSource, ReportsTheSeedItStartedFrom) {
    RandomSource drawn = RandomSource::fromEntropy();
    RandomSource again(drawn.seedValue());
    EXPECT_EQ(drawsOf(again, 20), drawsOf(drawn, 20));
    EXPECT_EQ(drawn.seedValue(), again.seedValue());
    drawn.seed(7);
    EXPECT_EQ(drawn.seedValue(), 7u);
}

} // namespace
} // namespace zeltor::test
