#include "platform/TimerService.h"

#include <algorithm>
#include <utility>

namespace zeltor {

TimerService::Id TimerService::add(std::uint16_t intervalMs, bool enabled,
                                   std::function<void()> onTimer) {
    timers_.push_back(
        Slot{intervalMs, enabled, now_ + periodOf(intervalMs), std::move(onTimer), Raised{}});
    return timers_.size() - 1;
}

void TimerService::remove(Id id) {
    Slot& slot = timers_.at(id);
    slot.enabled = false;
    slot.onTimer = nullptr;
}

void TimerService::setEnabled(Id id, bool enabled) {
    Slot& slot = timers_.at(id);
    if (enabled && !slot.enabled) slot.due = now_ + periodOf(slot.intervalMs);
    slot.enabled = enabled && slot.onTimer;
    if (!slot.enabled) slot.idle = false;
}

void TimerService::idle(Id id) {
    Slot& slot = timers_.at(id);
    slot.idle = slot.enabled;
}

void TimerService::wake(Id id) {
    Slot& slot = timers_.at(id);
    if (!slot.idle) return;
    slot.due = dueAfterNow(slot);
    slot.idle = false;
}

void TimerService::wakeAll() {
    for (Id id = 0; id < timers_.size(); ++id)
        wake(id);
}

TimerService::Micros TimerService::dueAfterNow(const Slot& slot) const {
    if (slot.due > now_) return slot.due;
    const Micros period = periodOf(slot.intervalMs);
    return slot.due + ((now_ - slot.due) / period + 1) * period;
}

void TimerService::setInterval(Id id, std::uint16_t intervalMs) {
    Slot& slot = timers_.at(id);
    if (intervalMs == slot.intervalMs) return;
    slot.intervalMs = intervalMs;
    slot.due = now_ + periodOf(intervalMs);
}

std::optional<TimerService::Micros> TimerService::nextDue() const {
    std::optional<Micros> next;
    for (const Slot& slot : timers_)
        if (slot.enabled && !slot.idle && (!next || slot.due < *next)) next = slot.due;
    return next;
}

std::optional<TimerService::Micros> TimerService::nextWake() const {
    const std::optional<Micros> first = nextDue();
    if (!first) return std::nullopt;
    // The pacer sets the rhythm of the wakes, asleep or not: the others ride on its ticks.
    const Slot* pacer = nullptr;
    for (const Slot& slot : timers_)
        if (slot.enabled && (!pacer || periodOf(slot.intervalMs) < periodOf(pacer->intervalMs)))
            pacer = &slot;
    const Micros period = periodOf(pacer->intervalMs);
    Micros wake = pacer->idle ? dueAfterNow(*pacer) : pacer->due;
    if (wake < *first) wake += (*first - wake + period - 1) / period * period;
    // Never a full period after the first due event; should it be, that event comes first.
    return wake - *first < period ? wake : *first;
}

std::optional<TimerService::Micros> TimerService::dueOf(Id id) const {
    const Slot& slot = timers_.at(id);
    if (!slot.enabled) return std::nullopt;
    return slot.idle ? dueAfterNow(slot) : slot.due;
}

bool TimerService::lateAt(Micros at) const {
    const Micros clock = std::max(clock_, at);
    for (const Slot& slot : timers_)
        if (slot.enabled && !slot.idle && slot.due <= clock &&
            clock - slot.due >= periodOf(slot.intervalMs))
            return true;
    return false;
}

TimerService::Micros TimerService::logicalTime(const Slot& slot) const {
    return clock_ - slot.due < periodOf(slot.intervalMs) ? slot.due : clock_;
}

// The due event with the earliest logical time; ties go to the earlier due instant, then to the
// timer added first.
const TimerService::Slot* TimerService::nextToRaise() const {
    const Slot* next = nullptr;
    Micros nextTime = 0;
    for (const Slot& slot : timers_) {
        if (!slot.enabled || slot.idle || slot.due > clock_) continue;
        const Micros time = logicalTime(slot);
        if (!next || time < nextTime || (time == nextTime && slot.due < next->due)) {
            next = &slot;
            nextTime = time;
        }
    }
    return next;
}

void TimerService::advanceTo(Micros until) {
    for (auto due = nextDue(); due && *due <= until; due = nextDue())
        raiseDue(*due, std::max(clock_, until));
    clock_ = now_ = std::max(clock_, until);
}

void TimerService::serveDue(Micros at) {
    at = std::max(clock_, at);
    // An idle timer a full period late at `at` would have been raised late, had it run: it takes
    // the rhythm a running one takes from this late event, from `at`. (advanceTo raises every
    // event on time, so it moves no rhythm, idle or not.)
    for (Slot& slot : timers_) {
        if (!slot.enabled || !slot.idle) continue;
        const Micros period = periodOf(slot.intervalMs);
        if (at - dueAfterNow(slot) < period) continue;
        slot.due = at + period;
        ++lateRaised_;
    }
    raiseDue(at, at);
}

void TimerService::raiseDue(Micros at, Micros reached) {
    clock_ = now_ = std::max(clock_, at);
    // Each pass raises one event; its handler may enable, disable or re-time any timer, and
    // those changes count from the event's logical time.
    while (const Slot* found = nextToRaise()) {
        Slot& slot = timers_[static_cast<std::size_t>(found - timers_.data())];
        now_ = logicalTime(slot);
        if (now_ != slot.due) ++lateRaised_; // a full period or more late
        slot.raised = {slot.raised.count + 1, slot.due, reached};
        // Less than one period late: one period after the due instant, still ahead of the
        // clock; a full period or more: one period after the clock.
        slot.due = now_ + periodOf(slot.intervalMs);
        slot.onTimer();
    }
    now_ = clock_;
}

} // namespace zeltor
