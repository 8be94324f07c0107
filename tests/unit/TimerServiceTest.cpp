// The timer service on a driven clock and on a real, possibly late, clock.
#include "platform/TimerService.h"
#include "form/ZeltorForm.h"
#include "game/Game.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zeltor::test {
namespace {

using Micros = TimerService::Micros;
constexpr Micros kMs = TimerService::kMicrosPerMs;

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

// The driven clock, unlike the real one, raises every missed event at its own instant.
TEST(UnitTimerService, DrivenClockRaisesEveryEvent) {
    TimerService service;
    LoggedTimer timer(service, 30);
    service.setEnabled(timer.id, true);
    service.advanceTo(100 * kMs);
    EXPECT_EQ(timer.fired, (std::vector<Micros>{30 * kMs, 60 * kMs, 90 * kMs}));
    EXPECT_EQ(service.now(), 100 * kMs);
    // Counted as raised with the clock at the instant advanced to, as a real clock's drive
    // serving on time would count it: how late after its due instant the program got to it.
    EXPECT_EQ(service.raised(timer.id).lastDue, 90 * kMs);
    EXPECT_EQ(service.raised(timer.id).lastAt, 100 * kMs);
}

// What happens to a 30 ms timer, enabled at 0, that goes idle at 45 ms and is left alone until
// 200 ms (or a write, a disabling or a serve of the real clock in between).
struct IdleCase {
    const char* name;
    Micros wakeAt;                 // the clock when it is woken
    std::uint16_t intervalAt100Ms; // 0: none written
    bool disableAt100Ms;
    std::vector<Micros> expected; // every event up to 400 ms
    Micros servedAt = 0;          // 0: none; else a late serve of the real clock after 100 ms
};

void PrintTo(const IdleCase& row, std::ostream* out) {
    *out << row.name;
}

class UnitTimerServiceIdle : public ::testing::TestWithParam<IdleCase> {};

// An idle timer raises nothing and is never due, so a drive has nothing to wake for; woken, it
// fires on the rhythm it had, as though it had fired all along; a new Interval while idle
// restarts its countdown as usual, and a disabled timer is no longer idle. A stall moves its
// rhythm as it would move a running timer's: from the stall's end when it would have fired a
// full period late, not at all when less.
TEST_P(UnitTimerServiceIdle, KeepsItsRhythmAndRaisesNothing) {
    const IdleCase& c = GetParam();
    TimerService service;
    LoggedTimer timer(service, 30);
    service.setEnabled(timer.id, true);
    service.advanceTo(45 * kMs);
    service.idle(timer.id);
    EXPECT_TRUE(service.isIdle(timer.id));
    EXPECT_EQ(service.nextDue(), std::nullopt);
    service.advanceTo(100 * kMs);
    if (c.intervalAt100Ms) service.setInterval(timer.id, c.intervalAt100Ms);
    if (c.disableAt100Ms) {
        service.setEnabled(timer.id, false);
        EXPECT_FALSE(service.isIdle(timer.id));
        service.setEnabled(timer.id, true);
    }
    if (c.servedAt != 0) {
        const std::uint64_t lateBefore = service.lateRaised();
        service.serveDue(c.servedAt);
        EXPECT_EQ(timer.fired.size(), 1u) << "an idle timer's handler ran";
        // A moved rhythm, off the 30 ms grid, counts as one event raised late.
        const bool moved = c.expected[1] % (30 * kMs) != 0;
        EXPECT_EQ(service.lateRaised() - lateBefore, moved ? 1u : 0u);
    }
    service.advanceTo(c.wakeAt);
    service.wake(timer.id);
    EXPECT_FALSE(service.isIdle(timer.id));
    service.advanceTo(400 * kMs);
    EXPECT_EQ(timer.fired, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitTimerServiceIdle,
    ::testing::Values(
        IdleCase{"WokenBetweenTwoDueInstants",
                 200 * kMs,
                 0,
                 false,
                 {30 * kMs, 210 * kMs, 240 * kMs, 270 * kMs, 300 * kMs, 330 * kMs, 360 * kMs,
                  390 * kMs}},
        // The event due at 210 ms has passed (unraised) when it wakes at 210 ms: the next is 240.
        IdleCase{"WokenAtADueInstant",
                 210 * kMs,
                 0,
                 false,
                 {30 * kMs, 240 * kMs, 270 * kMs, 300 * kMs, 330 * kMs, 360 * kMs, 390 * kMs}},
        IdleCase{"NewIntervalWhileIdle",
                 200 * kMs,
                 40,
                 false,
                 {30 * kMs, 220 * kMs, 260 * kMs, 300 * kMs, 340 * kMs, 380 * kMs}},
        IdleCase{"DisabledAndEnabledWhileIdle",
                 200 * kMs,
                 0,
                 true,
                 {30 * kMs, 130 * kMs, 160 * kMs, 190 * kMs, 220 * kMs, 250 * kMs, 280 * kMs,
                  310 * kMs, 340 * kMs, 370 * kMs, 400 * kMs}},
        // Due at 120 ms, served at 150.5: a running timer would have fired once then, late.
        IdleCase{"StalledAFullPeriodWhileIdle",
                 200 * kMs,
                 0,
                 false,
                 {30 * kMs, 210'500, 240'500, 270'500, 300'500, 330'500, 360'500, 390'500},
                 150'500},
        // Served at 149.999: it would have fired on time at 120 ms, on its rhythm.
        IdleCase{
            "StalledLessThanAPeriodWhileIdle",
            200 * kMs,
            0,
            false,
            {30 * kMs, 210 * kMs, 240 * kMs, 270 * kMs, 300 * kMs, 330 * kMs, 360 * kMs, 390 * kMs},
            149'999}),
    [](const auto& row) { return std::string(row.param.name); });

// Only a late serve moves a sleeping timer's rhythm: an advance that raises another timer on
// time long after the idle one's due instants (a wipe still pending at GAME OVER) leaves it be,
// as it would leave a running one.
TEST(UnitTimerServiceIdle, AnAdvanceRaisingAnotherTimerKeepsTheRhythm) {
    TimerService service;
    LoggedTimer idle(service, 30);
    LoggedTimer other(service, 150);
    service.setEnabled(idle.id, true);
    service.advanceTo(45 * kMs);
    service.idle(idle.id);
    service.setEnabled(other.id, true);
    service.advanceTo(200 * kMs);
    ASSERT_EQ(other.fired, std::vector<Micros>{195 * kMs});
    service.wake(idle.id);
    service.advanceTo(300 * kMs);
    EXPECT_EQ(idle.fired,
              (std::vector<Micros>{30 * kMs, 210 * kMs, 240 * kMs, 270 * kMs, 300 * kMs}));
    EXPECT_EQ(service.lateRaised(), 0u);
}

// Everything that tells two games apart: the timers' events (how many, and when the last was
// due), the draws, and what the player sees.
std::vector<double> fingerprint(const Game& game) {
    const frmZeltor& form = game.form;
    std::vector<double> seen{static_cast<double>(game.random.served()),
                             static_cast<double>(form.variables().Score), form.imgShip.Left,
                             form.imgShip.Top, form.imgBeem.Top};
    for (const Timer* timer : {&form.tmrMoveShipAndBeem, &form.tmrMoveEnemy, &form.tmrWipeEnemyBom,
                               &form.tmrCrushAndGameover}) {
        seen.push_back(static_cast<double>(timer->raised().count));
        seen.push_back(static_cast<double>(timer->raised().lastDue));
    }
    for (std::int16_t i = 0; i < kEnemySlots; ++i) {
        seen.push_back(form.imgEnemy(i).Left);
        seen.push_back(form.imgEnemy(i).Top);
    }
    return seen;
}

// A drive that wakes only at each nextWake() and serves what is due by then raises every event
// the driven clock raises, at the same instants, in the same order, with the same draws; and it
// wakes at most once per 15.625 ms. Played through both: a game with the player steering and
// firing, at each enemy pace, through crashes, to game over and a new START.
TEST(UnitTimerService, WakingOnlyAtEachWakeInstantRaisesWhatTheDrivenClockRaises) {
    Game driven(RandomSource(7));
    Game woken(RandomSource(7));
    const auto both = [&](auto&& act) {
        act(driven);
        act(woken);
    };
    both([](Game& g) { g.form.cmdStart_Click(); });
    Micros lastWake = 0;
    int wakes = 0;
    for (int step = 0; step < 6000; ++step) {
        // While no game runs the ticks sleep and the drive with them; the player's time goes on.
        const std::optional<Micros> wake = woken.timers.nextWake();
        const Micros at = wake.value_or(woken.timers.now() + TimerService::kShortestPeriod);
        if (wake && wakes > 0) {
            ASSERT_GE(*wake - lastWake, TimerService::kShortestPeriod) << *wake;
        }
        woken.timers.serveDue(at);
        driven.timers.advanceTo(at);
        ASSERT_EQ(fingerprint(woken), fingerprint(driven)) << "at " << at;
        if (wake) {
            lastWake = *wake;
            ++wakes;
        }
        // The player, between two wakes: steering, firing, and S after each lost game. The
        // score jumps up the paces.
        if (step % 40 == 0)
            both([&](Game& g) {
                g.form.Form_KeyDown(step % 80 ? vbKeyLeft : vbKeyRight, 0);
                g.form.Form_KeyDown(vbKeySpace, 0);
                g.form.Form_KeyDown(vbKeyS, 0);
            });
        if (step == 1500 || step == 3000 || step == 4500)
            both(
                [&](Game& g) { g.form.variables().Score = static_cast<std::int16_t>(step + 100); });
    }
    EXPECT_GT(woken.form.tmrCrushAndGameover.raised().count, 3u); // a game over, and a new one
    EXPECT_GT(woken.form.tmrMoveEnemy.raised().count, 3000u);
}

// One event as it came: the timer, by the order it was added in, and now() in its handler, the
// event's logical time.
struct Fired {
    std::size_t timer;
    Micros at;
    bool operator==(const Fired&) const = default;
};

void PrintTo(const Fired& fired, std::ostream* out) {
    *out << "timer " << fired.timer << " at " << fired.at;
}

// What a timer shows after the last serve.
struct TimerAfter {
    TimerService::Raised raised;
    std::optional<Micros> due;
};

// One alarm of the real clock: serveDue at `at`; then, unless `writeMs` is 0, timer 0's Interval
// written from outside its event, as a key handler does once the drive has moved the clock.
struct Serve {
    Serve(Micros instant, std::uint16_t intervalMs = 0) : at(instant), writeMs(intervalMs) {}
    Micros at;
    std::uint16_t writeMs;
};

struct RaisedCase {
    const char* name;
    std::vector<std::uint16_t> intervalsMs; // timers added in this order...
    bool enabled;                           // ...all enabled or all disabled
    std::vector<Serve> served;              // in this order
    std::vector<Fired> fired;
    std::vector<TimerAfter> after;   // one for each timer
    std::uint16_t handlerWritesMs{}; // the Interval each handler writes to its own timer, 0: none
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RaisedCase& row, std::ostream* out) {
    *out << row.name;
}

class UnitTimerServiceRaised : public ::testing::TestWithParam<RaisedCase> {};

// On the real clock, perhaps late: each due event comes once, the earliest logical time first,
// and is counted with the instant it was due and the instant it came. A timer less than one
// period late keeps its rhythm: its handler runs at the instant it was due, and its next event,
// or a new Interval it writes, counts from there. After a stall (a full period late or more) a
// late timer fires once, not once for each missed period, and counts from the late instant.
TEST_P(UnitTimerServiceRaised, CountsEachEventWithItsLateness) {
    const RaisedCase& c = GetParam();
    TimerService service;
    std::vector<Fired> fired;
    std::vector<TimerService::Id> ids;
    for (std::size_t i = 0; i < c.intervalsMs.size(); ++i)
        ids.push_back(service.add(c.intervalsMs[i], c.enabled, [&, i] {
            fired.push_back({i, service.now()});
            if (c.handlerWritesMs != 0) service.setInterval(ids[i], c.handlerWritesMs);
        }));
    for (const Serve& serve : c.served) {
        // lateAt foresees each serve's lateness, which the window records as a stall.
        const bool foreseen = service.lateAt(serve.at);
        const std::uint64_t lateBefore = service.lateRaised();
        service.serveDue(serve.at);
        EXPECT_EQ(foreseen, service.lateRaised() != lateBefore) << "serve at " << serve.at;
        if (serve.writeMs != 0) service.setInterval(ids[0], serve.writeMs);
    }
    EXPECT_EQ(fired, c.fired);
    ASSERT_EQ(c.after.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE("timer " + std::to_string(i));
        const TimerService::Raised raised = service.raised(ids[i]);
        EXPECT_EQ(raised.count, c.after[i].raised.count);
        EXPECT_EQ(raised.lastDue, c.after[i].raised.lastDue);
        EXPECT_EQ(raised.lastAt, c.after[i].raised.lastAt);
        EXPECT_EQ(service.dueOf(ids[i]), c.after[i].due);
    }
}

constexpr Micros ms(Micros count) {
    return count * kMs;
}

// clang-format off
const RaisedCase kCases[] = {
    {"OnTime", {100}, true, {ms(100), ms(200), ms(300)},
     {{0, ms(100)}, {0, ms(200)}, {0, ms(300)}},
     {{{3, ms(300), ms(300)}, ms(400)}}},
    {"SlightlyLate", {100}, true, {ms(101), ms(203)},
     {{0, ms(100)}, {0, ms(200)}},
     {{{2, ms(200), ms(203)}, ms(300)}}},
    {"SlightlyLateKeepsTheRhythm", {20}, true, {ms(21), ms(40) + 500},
     {{0, ms(20)}, {0, ms(40)}},
     {{{2, ms(40), ms(40) + 500}, ms(60)}}},
    {"StalledOnce", {100}, true, {ms(2500)},
     {{0, ms(2500)}},
     {{{1, ms(100), ms(2500)}, ms(2600)}}},
    {"AfterAStall", {100}, true, {ms(2500), ms(2600)},
     {{0, ms(2500)}, {0, ms(2600)}},
     {{{2, ms(2600), ms(2600)}, ms(2700)}}},
    // The 30 ms timer was added first, but the 20 ms one was due first.
    {"StallFiresEachLateTimerOnce", {30, 20}, true, {ms(200), ms(219), ms(230)},
     {{1, ms(200)}, {0, ms(200)}, {1, ms(220)}, {0, ms(230)}},
     {{{2, ms(230), ms(230)}, ms(260)}, {{2, ms(220), ms(230)}, ms(240)}}},
    {"NotYetDue", {100}, true, {ms(99)},
     {},
     {{{0, 0, 0}, ms(100)}}},
    {"Disabled", {100}, false, {ms(100), ms(500)},
     {},
     {{{0, 0, 0}, std::nullopt}}},
    // Logical times never go back: the 20 ms timer, a full period late, counts as raised at the
    // real instant, after the 30 ms one, due later but less late.
    {"LateEventsRunInTheOrderOfTheirLogicalTimes", {20, 30}, true, {ms(45)},
     {{1, ms(30)}, {0, ms(45)}},
     {{{1, ms(20), ms(45)}, ms(65)}, {{1, ms(30), ms(45)}, ms(60)}}},
    // The handler's new Interval counts from the instant the event was due, not from the late
    // instant it came: the driven clock's rhythm, 30 ms late.
    {"LateServeRewritesItsOwnInterval", {100}, true, {ms(130)},
     {{0, ms(100)}},
     {{{1, ms(100), ms(130)}, ms(150)}}, 50},
    // Later than the new period: the event due 50 ms after the first comes in the same alarm,
    // as on the driven clock, and the rhythm goes on from it.
    {"LaterThanTheNewPeriod", {100}, true, {ms(190)},
     {{0, ms(100)}, {0, ms(150)}},
     {{{2, ms(150), ms(190)}, ms(200)}}, 50},
    // A full period late it fires once and counts from the real instant, its own write too.
    {"AFullPeriodLate", {100}, true, {ms(200)},
     {{0, ms(200)}},
     {{{1, ms(100), ms(200)}, ms(300)}}},
    {"AFullPeriodLateRewritesItsOwnInterval", {100}, true, {ms(200)},
     {{0, ms(200)}},
     {{{1, ms(100), ms(200)}, ms(250)}}, 50},
    // A write between two alarms, once the clock has moved to its instant, counts from there.
    {"WriteBetweenTwoAlarms", {100}, true, {ms(100), {ms(140), 50}},
     {{0, ms(100)}},
     {{{1, ms(100), ms(100)}, ms(190)}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, UnitTimerServiceRaised, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zeltor::test
