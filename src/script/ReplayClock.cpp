/*
 * Converts between a caller's clock and a replay's by keeping a pair of matching instants, the
 * anchors, and scaling the time since them by a power of two. Pausing and changing speed re-anchor
 * before altering the state, so time already played keeps its old rate. describeReplay turns a
 * position into display text.
 */
#include "script/ReplayClock.h"

#include <algorithm>
#include <string>

namespace zeltor::script {

ReplayClock::Micros ReplayClock::replayed(Micros now) const {
    if (paused_) return anchorReplayed_;
    const Micros elapsed = now - anchorCaller_;
    return anchorReplayed_ +
           (speed_ >= 0 ? elapsed * (Micros{1} << speed_) : elapsed / (Micros{1} << -speed_));
}

std::optional<ReplayClock::Micros> ReplayClock::caller(Micros replayed) const {
    if (paused_) return std::nullopt;
    const Micros ahead = replayed - anchorReplayed_;
    if (speed_ < 0) return anchorCaller_ + ahead * (Micros{1} << -speed_);
    // Rounded up, so that the replay's clock has reached `replayed` when the alarm rings.
    const Micros scale = Micros{1} << speed_;
    // At speed 2 and 10 ahead the quotient is 2, and 8 < 10 adds 1: after 3 the replay has moved
    // 12, past the 10.
    const Micros quotient = ahead / scale;
    return anchorCaller_ + quotient + (quotient * scale < ahead ? 1 : 0);
}

void ReplayClock::set(Micros replayed, Micros now) {
    anchorReplayed_ = replayed;
    anchorCaller_ = now;
}

void ReplayClock::pause(Micros now) {
    if (paused_) return;
    set(replayed(now), now);
    // Set last, since replayed() returns the old anchor once this is true.
    paused_ = true;
}

void ReplayClock::resume(Micros now) {
    // Moving the caller's anchor while running would drop the time played since it.
    if (!paused_) return;
    anchorCaller_ = now;
    paused_ = false;
}

void ReplayClock::setSpeed(int speed, Micros now) {
    set(replayed(now), now);
    speed_ = std::clamp(speed, kSlowest, kFastest);
}

namespace {

std::string minutesAndSeconds(TimerService::Micros micros) {
    // 75,900,000 gives 75 seconds, shown as 1:15; a negative time shows as 0:00.
    const auto seconds = std::max<TimerService::Micros>(micros, 0) / 1'000'000;
    const auto rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

} // namespace

std::string describeReplay(TimerService::Micros reached, TimerService::Micros length, int speed,
                           bool paused, bool ended) {
    static constexpr const char* kSpeeds[] = {"0.25x", "0.5x", "1x", "2x", "4x", "8x", "16x"};
    const int at = std::clamp(speed, ReplayClock::kSlowest, ReplayClock::kFastest);
    std::string text = "replay " + minutesAndSeconds(reached) + " / " + minutesAndSeconds(length) +
                       ", " + kSpeeds[at - ReplayClock::kSlowest];
    if (ended) return text + ", ended";
    return paused ? text + ", paused" : text;
}

} // namespace zeltor::script
