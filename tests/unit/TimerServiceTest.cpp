// The timer service on a driven clock and on a real, possibly late, clock.
#include "platform/TimerService.h"
#include "form/ZeltorForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zeltor::test {
namespace {

using Micros = TimerService::Micros;
constexpr Micros kMs = 1000;

// One timer whose events are logged by the instant they came.
struct LoggedTimer {
    explicit LoggedTimer(TimerService& service, std::uint16_t intervalMs)
        : id(service.add(intervalMs, false, [this, &service] { fired.push_back(service.now()); })) {
    }
    TimerService::Id id;
    std::vector<Micros> fired;
};

// What a test does to a counting 100 ms timer 40 ms after enabling it.
enum class Touch { EnableAgain, DisableThenEnable, SameInterval, OtherInterval, Disable };

struct TouchCase {
    const char* name;
    Touch touch;
    std::vector<Micros> expected; // events up to 300 ms
};

class UnitTimerServiceTouch : public ::testing::TestWithParam<TouchCase> {};

// Enabling, disabling and rewriting Interval on a counting timer keep or restart its countdown.
TEST_P(UnitTimerServiceTouch, CountdownAfterTouch) {
    TimerService service;
    LoggedTimer timer(service, 100);
    service.setEnabled(timer.id, true);
    service.advanceTo(40 * kMs);
    switch (GetParam().touch) {
    case Touch::EnableAgain:
        service.setEnabled(timer.id, true);
        break;
    case Touch::DisableThenEnable:
        service.setEnabled(timer.id, false);
        service.setEnabled(timer.id, true);
        break;
    case Touch::SameInterval:
        service.setInterval(timer.id, 100);
        break;
    case Touch::OtherInterval:
        service.setInterval(timer.id, 50);
        break;
    case Touch::Disable:
        service.setEnabled(timer.id, false);
        break;
    }
    service.advanceTo(300 * kMs);
    EXPECT_EQ(timer.fired, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, UnitTimerServiceTouch,
                         ::testing::Values(TouchCase{"EnablingTwiceKeepsTheCountdown",
                                                     Touch::EnableAgain,
                                                     {100 * kMs, 200 * kMs, 300 * kMs}},
                                           TouchCase{"DisableThenEnableRestartsFromNow",
                                                     Touch::DisableThenEnable,
                                                     {140 * kMs, 240 * kMs}},
                                           TouchCase{"SameIntervalDoesNothing",
                                                     Touch::SameInterval,
                                                     {100 * kMs, 200 * kMs, 300 * kMs}},
                                           TouchCase{"OtherIntervalRestartsFromNow",
                                                     Touch::OtherInterval,
                                                     {90 * kMs, 140 * kMs, 190 * kMs, 240 * kMs,
                                                      290 * kMs}},
                                           TouchCase{"DisableCancels", Touch::Disable, {}}),
                         [](const auto& row) { return std::string(row.param.name); });

struct FloorCase {
    std::uint16_t intervalMs;
    Micros period;
};

class UnitTimerServiceFloor : public ::testing::TestWithParam<FloorCase> {};

// No timer comes more often than every 15.625 ms; longer intervals are kept to the millisecond.
TEST_P(UnitTimerServiceFloor, PeriodOfInterval) {
    TimerService service;
    LoggedTimer timer(service, GetParam().intervalMs);
    service.setEnabled(timer.id, true);
    service.advanceTo(2 * GetParam().period);
    const std::vector<Micros> expected{GetParam().period, 2 * GetParam().period};
    EXPECT_EQ(timer.fired, expected);
}

INSTANTIATE_TEST_SUITE_P(, UnitTimerServiceFloor,
                         ::testing::Values(FloorCase{1, 15'625}, FloorCase{5, 15'625},
                                           FloorCase{10, 15'625}, FloorCase{15, 15'625},
                                           FloorCase{16, 16'000}, FloorCase{20, 20'000},
                                           FloorCase{30, 30'000}, FloorCase{3000, 3'000'000}),
                         [](const auto& row) {
                             return "Interval" + std::to_string(row.param.intervalMs);
                         });

// A window whose handlers only log their own names, to watch the order of tied events.
class TieLoggingForm final : public ZeltorForm {
public:
    TieLoggingForm(TimerService& timers, RandomSource& random) : ZeltorForm(timers, random) {}
    void Form_Load() override {}
    void Form_KeyDown(std::int16_t, std::int16_t) override {}
    void Form_KeyUp(std::int16_t, std::int16_t) override {}
    void cmdStart_Click() override {}
    void cmdClose_Click() override {}
    void tmrMoveShipAndBeem_Timer() override { log("tmrMoveShipAndBeem"); }
    void tmrMoveEnemy_Timer() override { log("tmrMoveEnemy"); }
    void tmrWipeEnemyBom_Timer() override { log("tmrWipeEnemyBom"); }
    void tmrCrushAndGameover_Timer() override { log("tmrCrushAndGameover"); }

    std::vector<std::string> events;

private:
    // Each event runs to its end: no other event may begin between its begin and end.
    void log(const std::string& name) {
        events.push_back(name + " begin");
        events.push_back(name + " end");
    }
};

// Events due at the same instant run in the window's timer order, whatever the order they were
// timed in, each to its end before the next.
TEST(UnitTimerService, TiesRunInTimerOrder) {
    TimerService service;
    RandomSource random;
    TieLoggingForm form(service, random);
    // Timed in reverse order, all for the same instant.
    form.tmrCrushAndGameover.Interval = 100;
    form.tmrCrushAndGameover.Enabled = true;
    form.tmrWipeEnemyBom.Enabled = true;
    form.tmrMoveEnemy.Interval = 100;
    form.tmrMoveShipAndBeem.Interval = 100;
    service.advanceTo(100 * kMs);
    const std::vector<std::string> expected{"tmrMoveShipAndBeem begin",  "tmrMoveShipAndBeem end",
                                            "tmrMoveEnemy begin",        "tmrMoveEnemy end",
                                            "tmrWipeEnemyBom begin",     "tmrWipeEnemyBom end",
                                            "tmrCrushAndGameover begin", "tmrCrushAndGameover end"};
    EXPECT_EQ(form.events, expected);
}

// After a stall on the real clock each late timer fires once, in time order, and its next
// countdown starts from the late instant: no burst of the missed events.
TEST(UnitTimerService, StallFiresEachLateTimerOnce) {
    TimerService service;
    std::vector<std::string> order;
    const auto slow = service.add(30, true, [&] { order.push_back("slow"); });
    const auto quick = service.add(20, true, [&] { order.push_back("quick"); });

    service.serveDue(200 * kMs);
    EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
    EXPECT_EQ(service.dueOf(quick), std::optional<Micros>(220 * kMs));
    EXPECT_EQ(service.dueOf(slow), std::optional<Micros>(230 * kMs));

    order.clear();
    service.serveDue(219 * kMs);
    EXPECT_TRUE(order.empty());
    service.serveDue(230 * kMs);
    EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
}

// A real timer that wakes a little late, less than one period, keeps its rhythm: the next
// event stays due one period after the previous due time, so lateness does not slow the rate.
TEST(UnitTimerService, SlightLatenessKeepsTheRhythm) {
    TimerService service;
    LoggedTimer timer(service, 20);
    service.setEnabled(timer.id, true);
    service.serveDue(21 * kMs);
    EXPECT_EQ(service.dueOf(timer.id), std::optional<Micros>(40 * kMs));
    service.serveDue(40 * kMs + 500);
    EXPECT_EQ(service.dueOf(timer.id), std::optional<Micros>(60 * kMs));
    EXPECT_EQ(timer.fired, (std::vector<Micros>{21 * kMs, 40 * kMs + 500}));
}

// The driven clock, unlike the real one, raises every missed event at its own instant.
TEST(UnitTimerService, DrivenClockRaisesEveryEvent) {
    TimerService service;
    LoggedTimer timer(service, 30);
    service.setEnabled(timer.id, true);
    service.advanceTo(100 * kMs);
    EXPECT_EQ(timer.fired, (std::vector<Micros>{30 * kMs, 60 * kMs, 90 * kMs}));
    EXPECT_EQ(service.now(), 100 * kMs);
}

struct RaisedCase {
    const char* name;
    bool enabled;
    std::vector<Micros> servedAt; // serveDue at each of these instants, in order
    TimerService::Raised expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RaisedCase& row, std::ostream* out) {
    *out << row.name;
}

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
} // namespace zeltor::test
