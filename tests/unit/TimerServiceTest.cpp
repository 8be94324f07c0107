// The timer service on a driven clock and on a real, possibly late, clock.
#include "platform/TimerService.h"
#include "form/ZeltorForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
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
// Its handler sees the instant the event was due as now.
TEST(UnitTimerService, SlightLatenessKeepsTheRhythm) {
    TimerService service;
    LoggedTimer timer(service, 20);
    service.setEnabled(timer.id, true);
    service.serveDue(21 * kMs);
    EXPECT_EQ(service.dueOf(timer.id), std::optional<Micros>(40 * kMs));
    service.serveDue(40 * kMs + 500);
    EXPECT_EQ(service.dueOf(timer.id), std::optional<Micros>(60 * kMs));
    EXPECT_EQ(timer.fired, (std::vector<Micros>{20 * kMs, 40 * kMs}));
    EXPECT_EQ(service.raised(timer.id).lastAt, 40 * kMs + 500);
    EXPECT_EQ(service.now(), 40 * kMs + 500);
}

// Late events run in the order of their logical times, which never go back: a timer a full
// period late counts as raised at the real instant, after one due later but less late. Each
// handler sees its logical time as now() and the real instant as clock().
TEST(UnitTimerService, LateEventsRunInTheOrderOfTheirLogicalTimes) {
    TimerService service;
    using Event = std::tuple<std::string, Micros, Micros>;
    std::vector<Event> order;
    service.add(20, true, [&] { order.emplace_back("quick", service.now(), service.clock()); });
    service.add(30, true, [&] { order.emplace_back("slow", service.now(), service.clock()); });
    service.serveDue(45 * kMs); // quick is 25 ms late, slow 15 ms
    const std::vector<Event> expected{{"slow", 30 * kMs, 45 * kMs}, {"quick", 45 * kMs, 45 * kMs}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(service.now(), 45 * kMs);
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

// One alarm of the real clock: serveDue at `at`, then, if `write` is not 0, an Interval written
// from outside the timer's event, as a key handler does once the drive has moved the clock.
struct Serve {
    Micros at;
    std::uint16_t write = 0;
};

struct RaisedCase {
    const char* name;
    bool enabled;
    std::uint16_t handlerWrites; // the Interval the timer's own handler writes, 0 for none
    std::vector<Serve> serves;
    TimerService::Raised expected;
    std::optional<Micros> nextDue;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RaisedCase& row, std::ostream* out) {
    *out << row.name;
}

class UnitTimerServiceRaised : public ::testing::TestWithParam<RaisedCase> {};

// A 100 ms timer counts each event it raises, with the instant it was due and the instant it
// came, so a late clock shows as lateness and a stall as one event, not a burst; its next
// countdown runs from the event's logical time, or from a write between two alarms.
TEST_P(UnitTimerServiceRaised, CountsEachEventWithItsLateness) {
    TimerService service;
    int handled = 0;
    TimerService::Id id = 0;
    id = service.add(100, GetParam().enabled, [&] {
        ++handled;
        if (GetParam().handlerWrites != 0) service.setInterval(id, GetParam().handlerWrites);
    });
    for (const Serve& serve : GetParam().serves) {
        service.serveDue(serve.at);
        if (serve.write != 0) service.setInterval(id, serve.write);
    }
    const TimerService::Raised raised = service.raised(id);
    EXPECT_EQ(raised.count, GetParam().expected.count);
    EXPECT_EQ(raised.count, static_cast<std::uint64_t>(handled));
    EXPECT_EQ(raised.lastDue, GetParam().expected.lastDue);
    EXPECT_EQ(raised.lastAt, GetParam().expected.lastAt);
    EXPECT_EQ(service.dueOf(id), GetParam().nextDue);
}

const RaisedCase kCases[] = {
    {"OnTime",
     true,
     0,
     {{100 * kMs}, {200 * kMs}, {300 * kMs}},
     {3, 300 * kMs, 300 * kMs},
     400 * kMs},
    {"SlightlyLate", true, 0, {{101 * kMs}, {203 * kMs}}, {2, 200 * kMs, 203 * kMs}, 300 * kMs},
    {"StalledOnce", true, 0, {{2500 * kMs}}, {1, 100 * kMs, 2500 * kMs}, 2600 * kMs},
    {"AfterAStall", true, 0, {{2500 * kMs}, {2600 * kMs}}, {2, 2600 * kMs, 2600 * kMs}, 2700 * kMs},
    {"NotYetDue", true, 0, {{99 * kMs}}, {0, 0, 0}, 100 * kMs},
    {"Disabled", false, 0, {{100 * kMs}, {500 * kMs}}, {0, 0, 0}, std::nullopt},
    // The handler's new Interval counts from the instant the event was due, not from the late
    // instant it came: the driven clock's rhythm, only 30 ms late.
    {"LateServeRewritesItsOwnInterval",
     true,
     50,
     {{130 * kMs}},
     {1, 100 * kMs, 130 * kMs},
     150 * kMs},
    // Later than the new period: the event due 50 ms after the first comes in the same alarm,
    // as on the driven clock, and the rhythm goes on from it.
    {"LaterThanTheNewPeriod", true, 50, {{190 * kMs}}, {2, 150 * kMs, 190 * kMs}, 200 * kMs},
    // A full period late it fires once and counts from the real instant, its own write too.
    {"AFullPeriodLate", true, 0, {{200 * kMs}}, {1, 100 * kMs, 200 * kMs}, 300 * kMs},
    {"AFullPeriodLateRewritesItsOwnInterval",
     true,
     50,
     {{200 * kMs}},
     {1, 100 * kMs, 200 * kMs},
     250 * kMs},
    // Between two alarms the clock is moved to the instant of the write, which counts from it.
    {"WriteBetweenTwoAlarms",
     true,
     0,
     {{100 * kMs}, {140 * kMs, 50}},
     {1, 100 * kMs, 100 * kMs},
     190 * kMs},
};

INSTANTIATE_TEST_SUITE_P(, UnitTimerServiceRaised, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zeltor::test
