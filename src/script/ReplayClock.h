#pragma once

#include "platform/TimerService.h"

#include <optional>
#include <string>

namespace zeltor::script {

// The mapping between the caller's clock and a replay's, both in microseconds, for a viewer
// that pauses, changes the speed and seeks: the replay's clock runs at 2^speed times the
// caller's (speed from kSlowest, a quarter, to kFastest, sixteen times), or stands still while
// paused. Each change re-anchors the mapping at the instant it is made, so the replay's clock
// never jumps but when it is set.
class ReplayClock {
public:
    using Micros = TimerService::Micros;
    static constexpr int kSlowest = -2;
    static constexpr int kFastest = 4;

    // The replay's clock at the caller's `now`.
    Micros replayed(Micros now) const;
    // The caller's instant at which the replay's clock reaches `replayed` (never before it,
    // whatever the speed's rounding), or nothing while paused.
    std::optional<Micros> caller(Micros replayed) const;

    // The replay's clock reads `replayed` at the caller's `now`.
    void set(Micros replayed, Micros now);
    void pause(Micros now);
    void resume(Micros now);
    // The speed's power of two, kept within its bounds.
    void setSpeed(int speed, Micros now);

    bool paused() const { return paused_; }
    int speed() const { return speed_; }

private:
    Micros anchorCaller_ = 0;
    Micros anchorReplayed_ = 0;
    int speed_ = 0;
    bool paused_ = false;
};

// What a viewer is told of a replay, as the window's title and the page say it: "replay 0:12 /
// 0:45, 2x", then ", paused" or ", ended" when it is. Times in whole seconds, rounded down.
std::string describeReplay(TimerService::Micros reached, TimerService::Micros length, int speed,
                           bool paused, bool ended);

} // namespace zeltor::script
