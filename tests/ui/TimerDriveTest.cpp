#include "qt/TimerDrive.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zeltor {
namespace {

// A timer service with one timer that counts its events, driven by the real clock.
struct DrivenTimer {
    explicit DrivenTimer(std::uint16_t intervalMs, bool enabled = true)
        : id(service.add(intervalMs, enabled, [this] { ++events; })) {
        drive.rearm();
    }

    TimerService service;
    int events = 0;
    TimerService::Id id;
    // Served as the window serves it: on the driven clock, or late as a stall.
    TimerDrive drive{service, [this](TimerService::Micros to) {
                         if (service.lateAt(to))
                             service.serveDue(to);
                         else
                             service.advanceTo(to);
                     }};
};

// Enabled timers raise their events from the event loop, again and again.
TEST(UiTimerDrive, RaisesTheEventsOfEnabledTimers) {
    DrivenTimer timer(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer.events >= 3; }, 10'000));
}

// The alarm waits for the next due moment, not a fast fixed tick, and is off while no timer is
// enabled.
TEST(UiTimerDrive, AlarmWaitsForTheNextDueMomentOnly) {
    DrivenTimer slow(3000);
    EXPECT_GT(slow.drive.remainingMs(), 1000);

    DrivenTimer idle(1, false);
    EXPECT_EQ(idle.drive.remainingMs(), -1);
    idle.service.setEnabled(idle.id, true);
    idle.drive.rearm();
    EXPECT_GE(idle.drive.remainingMs(), 0);
    idle.service.setEnabled(idle.id, false);
    idle.drive.rearm();
    EXPECT_EQ(idle.drive.remainingMs(), -1);
}

// After a stall a late timer fires once, not once for every period it missed.
TEST(UiTimerDrive, LateTimerFiresOnceAfterAStall) {
    DrivenTimer timer(16);
    std::this_thread::sleep_for(std::chrono::milliseconds(400)); // the stall: 25 periods
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.events >= 1; }, 10'000));
    EXPECT_LT(timer.events, 5);
}

} // namespace
} // namespace zeltor
