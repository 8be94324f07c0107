#include "script/ReplayClock.h"

#include <algorithm>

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
    paused_ = true;
}

void ReplayClock::resume(Micros now) {
    if (!paused_) return;
    anchorCaller_ = now;
    paused_ = false;
}

void ReplayClock::setSpeed(int speed, Micros now) {
    set(replayed(now), now);
    speed_ = std::clamp(speed, kSlowest, kFastest);
}

} // namespace zeltor::script
