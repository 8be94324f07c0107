/*
 * Plays one game window event by event, tallies how far it got and hands the form to the caller's
 * check. Each check point is compared with the state and high score text kept from the one before,
 * so the constructor records both before the first event. Advances are split into steps with a
 * check point after each.
 */
#include "EpisodeRun.h"

#include "script/Apply.h"

#include <algorithm>

namespace zeltor::invariants {

EpisodeRun::EpisodeRun(std::uint64_t seed, InvariantCheck check) : check_(std::move(check)) {
    script::apply(game_, script::SeedGenerator{seed});
    coverage_.episodes = 1;
    lastState_ = form().state();
    lastHiscore_ = form().txtHiscore.Text;
}

std::optional<std::string> EpisodeRun::apply(const script::Command& event) {
    ++coverage_.events;
    if (const auto* advance = std::get_if<script::Advance>(&event)) {
        // An advance is played a millisecond at a time; the check runs between the steps.
        for (TimerService::Micros left = advance->micros; left > 0;) {
            // The last step may be shorter: 2500 microseconds go as 1000, 1000 and 500. An advance
            // of 0 is neither played nor checked.
            const TimerService::Micros step = std::min(left, TimerService::kMicrosPerMs);
            script::apply(game_, script::Advance{step});
            left -= step;
            if (auto broken = checkPoint()) return broken;
        }
        return std::nullopt;
    }
    script::apply(game_, event);
    return checkPoint();
}

std::optional<std::string> EpisodeRun::checkPoint() {
    const frmZeltor& form = this->form();
    const GameState state = form.state();
    // A state entered and left between two check points goes uncounted.
    if (state != lastState_) {
        if (lastState_ == GameState::Stopped && state == GameState::Playing)
            ++coverage_.gamesStarted;
        if (lastState_ == GameState::Playing && state == GameState::Crashed) ++coverage_.crashes;
        if (lastState_ == GameState::Crashed && state == GameState::Playing) ++coverage_.shipsLost;
        if (lastState_ == GameState::Crashed && state == GameState::Stopped) ++coverage_.gamesLost;
        lastState_ = state;
    }
    if (form.txtHiscore.Text != lastHiscore_) {
        ++coverage_.hiscoresBeaten;
        lastHiscore_ = form.txtHiscore.Text;
    }
    const std::int16_t score = form.variables().Score;
    if (form.tmrMoveEnemy.Interval == 5) ++coverage_.fastestPace;
    if (score == 32700) ++coverage_.scoreLimit;
    if (score > coverage_.topScore) coverage_.topScore = score;
    // Runs after the tallies, so coverage includes the check point that breaks an invariant.
    return check_(form);
}

} // namespace zeltor::invariants
