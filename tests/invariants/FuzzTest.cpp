// The window's invariants under long random streams of the events the platform delivers.
#include "InvariantFuzzer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace zeltor::invariants {
namespace {

// Four streams of a quarter of a million events each: a million in the default run. Longer or
// other runs: ZELTOR_INVARIANT_EVENTS (per stream) and ZELTOR_INVARIANT_SEED_BASE.
constexpr std::uint64_t kEventsPerStream = 250'000;

std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

class InvariantsFuzz : public ::testing::TestWithParam<std::uint64_t> {};

// Every invariant holds after every event of the stream, and the stream has played the whole
// game: games started, crashes, lost ships and lost games, beaten high scores, the fastest pace,
// the score limit, and fresh windows after CLOSE.
TEST_P(InvariantsFuzz, HoldAfterEveryEvent) {
    const std::uint64_t seed = fromEnvironment("ZELTOR_INVARIANT_SEED_BASE", 0) + GetParam();
    const std::uint64_t events = fromEnvironment("ZELTOR_INVARIANT_EVENTS", kEventsPerStream);
    const FuzzResult result = fuzzInvariants(seed, events);

    ASSERT_FALSE(result.failure) << "stream seed " << seed << ": " << result.failure->broken << "\n"
                                 << result.failure->script();
    const Coverage& seen = result.coverage;
    std::cout << "stream " << seed << ": " << seen.events << " events, " << seen.episodes
              << " windows, " << seen.gamesStarted << " games, " << seen.crashes << " crashes, "
              << seen.gamesLost << " games lost, " << seen.hiscoresBeaten
              << " high scores, top score " << seen.topScore << ", " << seen.scoreLimit
              << " checks at the score limit\n";
    EXPECT_EQ(seen.events, events);
    EXPECT_GT(seen.episodes, 1u) << "no CLOSE in the stream";
    EXPECT_GT(seen.gamesStarted, 10u);
    EXPECT_GT(seen.crashes, 10u);
    EXPECT_GT(seen.shipsLost, 10u);
    EXPECT_GT(seen.gamesLost, 3u);
    EXPECT_GT(seen.hiscoresBeaten, 1u);
    EXPECT_GT(seen.fastestPace, 0u) << "never above 5000 points; top score " << seen.topScore;
    EXPECT_GT(seen.scoreLimit, 0u) << "never at 32700 points; top score " << seen.topScore;
}

INSTANTIATE_TEST_SUITE_P(, InvariantsFuzz, ::testing::Values(1, 2, 3, 4),
                         [](const auto& row) { return "Stream" + std::to_string(row.param); });

} // namespace
} // namespace zeltor::invariants
