#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zeltor {

// Keeps the countdowns of the window's timers on a clock that its owner drives: the program
// from a monotonic clock (advanceTo when it serves on time, which is the same as serveDue then,
// and serveDue when it serves late), tests and the scenario runner by hand.
//
// While a timer is enabled its event comes once per period. Enabling an enabled timer leaves its
// countdown alone; disabling cancels it; enabling a disabled timer starts a countdown from now.
// Writing the interval it already has does nothing; another value restarts the countdown from
// now. Events due at the same instant run in the order the timers were added.
//
// "Now", for every write (enabling, a new interval, adding a timer), is now():
// - outside an event, the instant the clock has reached;
// - while the service raises an event, that event's logical time: the instant it was due, when
//   it is raised less than one period late; the instant the clock has reached, when it is a full
//   period or more late (a stall). So a handler that restarts a countdown keeps the rhythm of
//   the driven clock, shifted only by the wake-up delay, and after a stall a timer fires once
//   and counts from the real instant, with no burst of the events it missed.
// On the driven clock every event is raised at its due instant, so its logical time is always
// the instant it was due. The logical times of the events raised, in the order they are
// raised, never go back, and never lie ahead of the clock.
//
// A real clock's owner moves the clock to the real now (as above) before it delivers any
// other event (a key, a click, unloading), so that the writes of that event count from the
// moment it happened, and the events due before it are raised before it. Outside serveDue and
// advanceTo no event is due by the clock, so every event's logical time is later than
// whatever the clock had reached before.
class TimerService {
public:
    using Micros = std::int64_t;
    using Id = std::size_t;

    // What a timer has raised, for measuring the real program's timer rates and lateness.
    struct Raised {
        std::uint64_t count = 0;
        Micros lastDue = 0; // when the last event was due...
        Micros lastAt = 0;  // ...and the instant the clock had reached when it was raised (in
                            // advanceTo, the instant it advances to, as a real clock's drive
                            // that serves on time has reached it)
    };

    // No event comes more often than the classic desktop timer clock allows, 64 times a second:
    // with a literal 1 ms tick the ship would cross the field in a few dozen milliseconds.
    static constexpr Micros kShortestPeriod = 15'625;

    static constexpr Micros kMicrosPerMs = 1000;

    static constexpr Micros periodOf(std::uint16_t intervalMs) {
        const Micros asked = Micros{intervalMs} * kMicrosPerMs;
        return asked < kShortestPeriod ? kShortestPeriod : asked;
    }

    Id add(std::uint16_t intervalMs, bool enabled, std::function<void()> onTimer);
    void remove(Id id);

    bool enabled(Id id) const { return timers_.at(id).enabled; }
    std::uint16_t interval(Id id) const { return timers_.at(id).intervalMs; }
    void setEnabled(Id id, bool enabled);
    void setInterval(Id id, std::uint16_t intervalMs);

    // An idle timer keeps its countdown, on the same rhythm, but raises no event and is never
    // due, so no drive wakes for it: its owner states that its events could change nothing
    // until it wakes the timer again. Waking it puts it back on its rhythm, at the first of its
    // due instants after now, which is when its next event would have come had it never been
    // idle. A stall moves that rhythm as it moves a running timer's (see serveDue), so being
    // idle never shows. Disabling a timer ends its idleness; writing its interval does not.
    void idle(Id id);
    void wake(Id id);
    void wakeAll();
    bool isIdle(Id id) const { return timers_.at(id).idle; }

    // The instant every write counts from (see above): while an event is raised, its logical
    // time; otherwise the instant the clock has reached.
    Micros now() const { return now_; }
    // When the next event is due, if any timer is enabled.
    std::optional<Micros> nextDue() const;
    // When a real clock's drive next needs to wake, if any timer is enabled and not idle: the
    // first tick at or after the earliest due event of the timer with the shortest period (the
    // pacer, the first added among equals, idle or not). Every event due by then is less than
    // that period late at it, and no timer's period is shorter, so serving at that instant
    // raises each event at its own due instant; a drive that wakes only then wakes at most once
    // per tick of the pacer, 64 times a second at most.
    std::optional<Micros> nextWake() const;
    // When the given timer's event is due, if it is enabled (for an idle timer, when it would be
    // due were it woken now).
    std::optional<Micros> dueOf(Id id) const;
    Raised raised(Id id) const { return timers_.at(id).raised; }
    // Whether serveDue(at) would raise an event a full period or more after it was due, as the
    // timers stand now (a handler's writes during the serve are not foreseen): a late serve,
    // which advanceTo(at) would not make the same way. Idle timers do not count: a drive that
    // slept while they were idle slept by design, and keeps their rhythm by advancing.
    bool lateAt(Micros at) const;
    // How many events have been raised a full period or more after they were due, over all
    // timers: serves that the driven clock's advanceTo would not have made the same way.
    std::uint64_t lateRaised() const { return lateRaised_; }

    // The driven clock: moves on to `until`, raising every due event at its own instant, each
    // timer as often as its period fits.
    void advanceTo(Micros until);

    // The real clock has reached `at`, perhaps late (an earlier `at` than the clock has reached
    // counts as that instant: the clock never goes back). Raises each due event once, in the
    // order of their logical times (ties by due instant, then by the order the timers were
    // added); the next countdown of each runs from its logical time. A handler's write may make
    // a timer due again by `at` (a shorter Interval of its own, another timer it enables); that
    // event too is raised in this call, at its own logical time, as the driven clock would raise
    // it. An idle timer that would have been raised a full period or more late counts its next
    // period from `at` as if it had fired (its handler does not run; it counts in lateRaised).
    // Not to be called from a handler.
    void serveDue(Micros at);

private:
    // serveDue with the clock at `at`, counting each event raised as raised with the clock at
    // `reached`.
    void raiseDue(Micros at, Micros reached);

    struct Slot {
        std::uint16_t intervalMs = 0;
        bool enabled = false;
        Micros due = 0;
        std::function<void()> onTimer;
        Raised raised;
        bool idle = false;
    };

    // The first of the slot's due instants after now.
    Micros dueAfterNow(const Slot& slot) const;

    const Slot* nextToRaise() const;
    Micros logicalTime(const Slot& slot) const;

    std::vector<Slot> timers_;
    Micros clock_ = 0;
    Micros now_ = 0;
    std::uint64_t lateRaised_ = 0;
};

} // namespace zeltor
