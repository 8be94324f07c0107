#include "EpisodeRun.h"

#include "script/Apply.h"
#include "script/CommandText.h"
#include "script/ScriptLine.h"

namespace zeltor::invariants {

namespace {

script::Command command(const std::string& text) {
    return script::parseCommand(script::ScriptLine(text));
}

} // namespace

EpisodeRun::EpisodeRun(std::uint64_t seed, InvariantCheck check)
    : check_(std::move(check)), advanceOneMs_(command("advance 1")) {
    script::apply(game_, command("seed " + std::to_string(seed)));
    coverage_.episodes = 1;
    lastState_ = form().state();
    lastHiscore_ = form().txtHiscore.Text;
}

std::optional<std::string> EpisodeRun::apply(const FuzzEvent& event) {
    ++coverage_.events;
    if (const auto* advance = std::get_if<Advance>(&event)) {
        // `advance N` is N times `advance 1`; the check runs between them.
        for (std::int64_t ms = 0; ms < advance->ms; ++ms) {
            script::apply(game_, advanceOneMs_);
            if (auto broken = checkPoint()) return broken;
        }
        return std::nullopt;
    }
    script::apply(game_, command(scriptLine(event)));
    return checkPoint();
}

std::optional<std::string> EpisodeRun::checkPoint() {
    const frmZeltor& form = this->form();
    const GameState state = form.state();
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
    return check_(form);
}

} // namespace zeltor::invariants
