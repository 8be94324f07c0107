// The failure report: a shrunk event list that still fails, written as a script that the
// scenario runner plays to the same state as the fuzzer did.
#include "EpisodeRun.h"
#include "EventStream.h"
#include "InvariantFuzzer.h"

#include "game/Game.h"
#include "script/Apply.h"
#include "script/CommandText.h"
#include "script/ScriptLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zeltor::invariants {
namespace {

// Everything a script can change, as text, so two windows can be compared whole.
std::string wholeState(const frmZeltor& form, const TimerService& timers,
                       const RandomSource& random) {
    const FormVariables& v = form.variables();
    std::ostringstream out;
    out << "clock " << timers.now() << " draws " << random.served() << " vars " << v.Hiscore << ' '
        << v.Score << ' ' << v.Shipleft << ' ' << v.ShipDX << ' ' << v.ShipDY << ' ' << v.BeemFlag
        << v.GameoverFlag << v.CrushFlag;
    for (std::int16_t i = 0; i < kEnemySlots; ++i)
        out << " enemy " << v.EnemyFlag(i) << ' ' << v.EnemyDX(i) << ' ' << v.EnemyDY(i) << ' '
            << form.imgEnemy(i).Left << ' ' << form.imgEnemy(i).Top << ' '
            << form.imgEnemy(i).Visible;
    for (const Image* image : {&form.imgShip, &form.imgBeem, &form.imgShipBom, &form.imgEnemyBom})
        out << " image " << image->Left << ' ' << image->Top << ' ' << image->Visible;
    out << " texts " << form.txtHiscore.Text << ' ' << form.txtScore.Text << ' '
        << form.txtShipleft.Text << ' ' << form.lblGameover.Visible << " timers";
    for (const Timer* timer : {&form.tmrMoveShipAndBeem, &form.tmrMoveEnemy, &form.tmrWipeEnemyBom,
                               &form.tmrCrushAndGameover})
        out << ' ' << timer->Enabled << '/' << timer->Interval << '/'
            << timers.dueOf(timer->id()).value_or(-1);
    out << " unloaded " << form.unloaded();
    return out.str();
}

// Plays a script through the scenario runner's own parser onto a game, up to CLOSE.
std::string stateAfterScript(const std::string& script) {
    Game game;
    std::istringstream lines(script);
    for (std::string text; std::getline(lines, text);) {
        const script::ScriptLine line(text);
        if (line.empty()) continue;
        const script::Command command = script::parseCommand(line);
        if (std::holds_alternative<script::Dump>(command)) continue;
        script::apply(game, command);
        if (game.form.unloaded()) break;
    }
    return wholeState(game.form, game.timers, game.random);
}

std::string scriptOf(std::uint64_t seed, const std::vector<script::Command>& events) {
    std::string script = script::formatCommand(script::SeedGenerator{seed}) + "\n";
    for (const script::Command& event : events)
        script += script::formatCommand(event) + "\n";
    return script;
}

class InvariantsFailureScriptReport : public ::testing::TestWithParam<std::uint64_t> {};

// A window's whole stream, written as a script, brings the scenario runner to the very state the
// fuzzer's own replay reached: same clock, draws, variables, sprites, texts and timers.
TEST_P(InvariantsFailureScriptReport, ScriptReplaysInTheScenarioRunner) {
    const std::uint64_t seed = GetParam();
    EventStream stream(seed);
    EpisodeRun run(seed, [](const frmZeltor&) { return std::optional<std::string>(); });
    std::vector<script::Command> events;
    while (events.size() < 20'000 && !run.closed()) {
        events.push_back(stream.next(run.form()));
        run.apply(events.back());
    }
    ASSERT_GT(run.coverage().gamesStarted, 0u);
    EXPECT_EQ(stateAfterScript(scriptOf(seed, events)),
              wholeState(run.form(), run.timers(), run.random()));
}

INSTANTIATE_TEST_SUITE_P(, InvariantsFailureScriptReport, ::testing::Values(11, 12, 13));

// With an invariant the game really breaks (here: the score stays below 300), the fuzzer stops,
// shrinks the window's events to a list that still breaks it and that no single event can leave,
// and its script brings the scenario runner to a state with the same fault.
TEST(InvariantsFailureScript, ShrinksAndReportsAReplayableScript) {
    const InvariantCheck belowThreeHundred = [](const frmZeltor& form) {
        return form.variables().Score >= 300 ? std::optional<std::string>("Score reached 300")
                                             : std::nullopt;
    };
    const FuzzResult result = fuzzInvariants(5, 1'000'000, belowThreeHundred);
    ASSERT_TRUE(result.failure);
    const FuzzFailure& failure = *result.failure;
    EXPECT_EQ(failure.broken, "Score reached 300");
    EXPECT_LT(failure.events.size(), failure.eventsBefore);
    EXPECT_TRUE(replayEvents(failure.windowSeed, failure.events, belowThreeHundred));
    for (std::size_t i = 0; i < failure.events.size(); ++i) {
        std::vector<script::Command> fewer = failure.events;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_FALSE(replayEvents(failure.windowSeed, fewer, belowThreeHundred))
            << "event " << i << " (" << script::formatCommand(failure.events[i]) << ") could go";
    }

    const std::string script = failure.script();
    EXPECT_NE(script.find("stream seed 5"), std::string::npos) << script;
    const std::string last = script::formatCommand(script::Dump{}) + "\n";
    EXPECT_EQ(script.substr(script.size() - last.size()), last);
    const std::string replayed = stateAfterScript(script);
    EXPECT_NE(replayed.find(" vars 0 300 "), std::string::npos) << script << "\n" << replayed;
}

} // namespace
} // namespace zeltor::invariants
