// The timer service's record of the events it raised, which the benchmarks read to measure the
// real program's timer rates and lateness.
#include "ui/model/TimerService.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeltor::invariants {
namespace {

using Micros = TimerService::Micros;
constexpr Micros kMs = 1000;

struct RaisedCase {
    const char* name;
    bool enabled;
    std::vector<Micros> servedAt; // serveDue at each of these instants, in order
    TimerService::Raised expected;
};

class UnitTimerServiceRaised : public ::testing::TestWithParam<RaisedCase> {};

// A 100 ms timer counts each event it raises, with the instant it was due and the instant it
// came, so a late clock shows as lateness and a stall as one event, not a burst.
TEST_P(UnitTimerServiceRaised, CountsEachEventWithItsLateness) {
    TimerService service;
    int handled = 0;
    const TimerService::Id id = service.add(100, GetParam().enabled, [&] { ++handled; });
    for (const Micros at : GetParam().servedAt)
        service.serveDue(at);
    const TimerService::Raised raised = service.raised(id);
    EXPECT_EQ(raised.count, GetParam().expected.count);
    EXPECT_EQ(raised.count, static_cast<std::uint64_t>(handled));
    EXPECT_EQ(raised.lastDue, GetParam().expected.lastDue);
    EXPECT_EQ(raised.lastAt, GetParam().expected.lastAt);
}

const RaisedCase kCases[] = {
    {"OnTime", true, {100 * kMs, 200 * kMs, 300 * kMs}, {3, 300 * kMs, 300 * kMs}},
    {"SlightlyLate", true, {101 * kMs, 203 * kMs}, {2, 200 * kMs, 203 * kMs}},
    {"StalledOnce", true, {2500 * kMs}, {1, 100 * kMs, 2500 * kMs}},
    {"AfterAStall", true, {2500 * kMs, 2600 * kMs}, {2, 2600 * kMs, 2600 * kMs}},
    {"NotYetDue", true, {99 * kMs}, {0, 0, 0}},
    {"Disabled", false, {100 * kMs, 500 * kMs}, {0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(, UnitTimerServiceRaised, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zeltor::invariants
