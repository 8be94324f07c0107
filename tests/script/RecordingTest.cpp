#include "ScriptRun.h"
#include "game/Game.h"
#include "platform/KeyCodes.h"
#include "script/Apply.h"
#include "script/CommandText.h"
#include "script/RecordingReader.h"
#include "script/ReplayPace.h"
#include "script/ScriptError.h"
#include "script/ScriptRecorder.h"
#include "script/StateCheck.h"
#include "script/StateDump.h"
#include "script/ValueText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace zeltor::script {
namespace {

using testing::runScript;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The lines a recorder writes: spans of the clock only before another command, or once they
// reach the longest span; to the microsecond; a check of the state once a second of the clock
// has been written since the last, and before the final state, which comes once, before CLOSE.
TEST(ScriptRecording, WritesSpansBeforeEventsOnly) {
    const auto check = [](int state) {
        return formatCommand(Check{stateCheck(R"({"time":)" + std::to_string(state) + "}")}) + "\n";
    };
    std::vector<std::string> lines;
    int states = 0;
    ScriptRecorder recorder(
        42, [&](const std::string& line) { lines.push_back(line); },
        [&] { return R"({"time":)" + std::to_string(++states) + "}"; });
    recorder.applied(Click{Button::Start});
    recorder.applied(Advance{15'625});
    recorder.applied(Advance{15'625});
    recorder.applied(Advance{8'873});
    recorder.applied(KeyDown{37});
    recorder.applied(KeyUp{37});
    recorder.applied(Advance{ScriptRecorder::kLongestSpan - 1});
    recorder.applied(Advance{1});
    recorder.applied(Advance{959'876});
    recorder.applied(Advance{0});
    recorder.applied(Advance{1});
    recorder.applied(Stall{500'500});
    recorder.applied(Advance{99'500});
    recorder.finish();
    recorder.applied(Advance{100'000});
    recorder.applied(Click{Button::Close});
    EXPECT_EQ(joined(lines),
              "# A game of Zeltor: zeltor-sim plays it through, zeltor --replay shows it.\n"
              "seed 42\n"
              "click start\n"
              "advance 40.123\n"
              "keydown 37\n"
              "keyup 37\n"
              "advance 1000\n" +
                  check(1) +
                  "advance 959.877\n"
                  "stall 500.5\n" +
                  check(2) + "advance 99.5\n" + check(3) +
                  "dump\n"
                  "# {\"time\":4}\n"
                  "advance 100\n"
                  "click close\n");
    EXPECT_TRUE(recorder.finished());
}

// The window's side of a session, on a clock the test moves: the service is served on time
// or late at odd microseconds, keys and clicks come between, and the recorder writes it all.
class RecordedSession {
public:
    explicit RecordedSession(std::uint64_t seed)
        : game_(RandomSource(seed)),
          recorder_(
              seed, [this](const std::string& line) { script_ += line + "\n"; },
              [this] { return state(); }) {}

    void onTime(TimerService::Micros until) { play(Advance{until - game_.timers.now()}); }
    void late(TimerService::Micros until) { play(Stall{until - game_.timers.now()}); }
    void key(bool down, std::int16_t code) {
        if (down)
            play(KeyDown{code});
        else
            play(KeyUp{code});
    }
    void start() { play(Click{Button::Start}); }
    void close() { play(Click{Button::Close}); }

    std::string state() const { return dumpState(game_.form, game_.timers, game_.random); }
    const std::string& script() const { return script_; }
    const frmZeltor& form() const { return game_.form; }
    TimerService::Micros now() const { return game_.timers.now(); }

private:
    // The window's one way in: the recorder first, then the rules.
    void play(const Command& command) {
        recorder_.applied(command);
        script::apply(game_, command);
    }

    Game game_;
    std::string script_;
    ScriptRecorder recorder_;
};

// Random play at microsecond instants, with stalls and a restart after every lost game, then
// CLOSE: the runner's dump of the recording is the session's own final state, to the last
// digit, and the recording reads back as one.
TEST(ScriptRecording, TheRunnerReproducesTheRecordedSession) {
    const std::vector<std::int16_t> keys = {vbKeyLeft, vbKeyRight, vbKeyUp,
                                            vbKeyDown, vbKeySpace, vbKeyS};
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        RecordedSession session(seed * 7919);
        std::mt19937_64 choose(seed);
        session.start();
        int games = 1;
        int stalls = 0;
        while (session.now() < 600'000'000) {
            const auto roll = choose() % 100;
            const TimerService::Micros step =
                1 + static_cast<TimerService::Micros>(choose() % 40'000);
            if (roll < 2) {
                session.late(session.now() + 100'000 + step * 10);
                ++stalls;
            } else if (roll < 40) {
                session.key(choose() % 2 == 0, keys[choose() % keys.size()]);
                session.onTime(session.now() + step);
            } else {
                session.onTime(session.now() + step);
            }
            if (session.form().variables().GameoverFlag) {
                session.start();
                ++games;
            }
        }
        const std::string final = session.state();
        session.close();
        ASSERT_NE(session.script().find("\n# " + final + "\nclick close\n"), std::string::npos);
        ASSERT_GT(games, 1) << "the session never lost a game";
        ASSERT_GT(stalls, 0);

        const auto run = runScript(session.script());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.lastDump(), final) << "seed " << seed;

        std::istringstream script(session.script());
        EXPECT_EQ(checkRecording(script), seed * 7919);
    }
}

// A window left open for a month with no game, a game played on the way, a day-long stall (the
// machine asleep during a game), then another idle day: every span goes down as lines the
// runner takes, a day each at most, and the runner and the reader both take the recording to the
// session's own final state. It used to be one advance of the whole month, refused as past the
// clock's limit while --replay played it.
TEST(ScriptRecorder, AWindowOpenForAMonthIsRecordedADayALine) {
    constexpr TimerService::Micros kDay = 86'400'000'000;
    RecordedSession session(77);
    session.onTime(30 * kDay + 1'500);
    session.start();
    session.key(true, vbKeyLeft);
    session.onTime(session.now() + 2'000'000);
    session.late(session.now() + kDay + 5'000);
    session.onTime(session.now() + 3 * kDay / 2);
    const std::string final = session.state();
    session.close();

    std::istringstream lines(session.script());
    int advances = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("advance ")) continue;
        ++advances;
        EXPECT_LE(std::stod(line.substr(8)), 86'400'000.0) << line;
    }
    EXPECT_GE(advances, 32);
    const auto run = runScript(session.script());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lastDump(), final);
    std::istringstream script(session.script());
    EXPECT_EQ(checkRecording(script), 77u);
}

// A window left open past a thousand days, the runner's limit: the recording stops at the limit
// with its last line saying so, and both the runner and the reader take it, the runner's clock
// at exactly the limit. It used to go on, and both refused it at the line that passed the limit.
// The limit met by an advance in one step, in a day's steps, and by a stall, which is not cut:
// the recording stops before it.
TEST(ScriptRecorder, StopsAtTheClocksLimitAndStaysPlayable) {
    constexpr TimerService::Micros kDay = 86'400'000'000;
    constexpr TimerService::Micros kLimit = 1000 * kDay;
    struct Way {
        const char* name;
        std::function<void(RecordedSession&)> pass;
        TimerService::Micros clock; // the runner's at the recording's end
    };
    const std::vector<Way> ways = {
        {"in one step", [](RecordedSession& s) { s.onTime(1001 * kDay + 7); }, kLimit},
        {"a day at a time",
         [](RecordedSession& s) {
             for (int day = 1; day <= 1002; ++day)
                 s.onTime(day * kDay);
         },
         kLimit},
        {"to the microsecond", [](RecordedSession& s) { s.onTime(kLimit); }, kLimit},
        {"by a stall",
         [](RecordedSession& s) {
             s.onTime(kLimit - 5);
             s.start();
             s.late(kLimit + 1);
         },
         kLimit - 5},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RecordedSession session(9);
        way.pass(session);
        session.key(true, vbKeyLeft);
        session.close();
        const std::string& script = session.script();
        const bool past = session.now() > kLimit;
        EXPECT_EQ(script.ends_with(std::string(ScriptRecorder::kStoppedAtTheLimit) + "\n"), past)
            << script.substr(script.size() - std::min<std::size_t>(script.size(), 200));
        const auto run = runScript(script + "dump\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.lastDump().starts_with(R"({"time":)" + millisText(way.clock) + ","))
            << run.lastDump().substr(0, 40);
        std::istringstream lines(script);
        EXPECT_EQ(checkRecording(lines), 9u);
    }
}

struct NotARecording {
    std::string script;
    std::string error;
};

// A script that does not read, or is no recording, is refused with the runner's "line N:".
TEST(ScriptRecording, RefusesScriptsThatAreNoRecording) {
    const std::vector<NotARecording> cases = {
        {"", "line 1: not a recording: it ends before 'seed N'"},
        {"# only a comment\n\n", "line 3: not a recording: it ends before 'seed N'"},
        {"click start\nseed 4\n", "line 1: not a recording: it does not start with 'seed N'"},
        {"seed 4\nseed 5\n", "line 2: not a recording: a recording has one seed"},
        {"seed 4\nset Score 100\n", "line 2: not a recording: a recording sets nothing"},
        {"seed 4\nrand 0.5\n", "line 2: not a recording: a recording queues no draws"},
        {"seed 4\nfire tmrMoveEnemy\n",
         "line 2: not a recording: a recording fires no timer by hand"},
        {"seed 4\nadvance 10\nfly\n", "line 3: unknown command 'fly'"},
        {"seed -4\n", "line 1: seed -4 is outside 0 to 18446744073709551615"},
        {"seed 4\nstall 1.0001\n", "line 2: stall 1.0001 is finer than a microsecond"},
    };
    for (const NotARecording& c : cases) {
        std::istringstream script(c.script);
        try {
            checkRecording(script);
            ADD_FAILURE() << "read without an error: " << c.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.error) << c.script;
        }
    }
}

// A recording's events in order; nothing after CLOSE is read, not even a bad line.
TEST(ScriptRecording, ReadsTheEventsUpToClose) {
    std::istringstream script("# header\nseed 9\nclick start\nadvance 15.625\nkeydown 37\n"
                              "stall 300\ndump\n# {}\nclick close\nnonsense after the end\n");
    RecordingReader recording(script);
    EXPECT_EQ(recording.seed(), 9u);
    std::vector<std::string> events;
    while (const auto event = recording.next())
        events.push_back(formatCommand(*event));
    EXPECT_EQ(events, (std::vector<std::string>{"click start", "advance 15.625", "keydown 37",
                                                "stall 300", "dump", "click close"}));
    // The frame's close ends it the same way.
    std::istringstream framed("seed 9\nadvance 1\nunload\nnonsense after the end\n");
    RecordingReader closed(framed);
    EXPECT_EQ(formatCommand(*closed.next()), "advance 1");
    EXPECT_EQ(formatCommand(*closed.next()), "unload");
    EXPECT_FALSE(closed.next());
}

// The pace at which a replay plays: the clock within a span as far as the replay clock has come,
// a key at its moment, a stall once its end has come, and nothing more after CLOSE.
TEST(ScriptRecording, ThePacePlaysEachCommandAtItsMoment) {
    std::istringstream file("seed 5\nclick start\nadvance 100\nkeydown 37\nadvance 50\ndump\n"
                            "stall 200\nclick close\nkeydown 39\n");
    ReplayPace pace(file);
    Game game{RandomSource(pace.seed())};
    int dumps = 0;
    const ReplayPace::Play play = [&game](const Command& command) {
        apply(game, command);
        return !game.form.unloaded();
    };
    const ReplayPace::Dump dump = [&dumps] { ++dumps; };
    const auto playUntil = [&](TimerService::Micros now) {
        pace.playUntil(now, game.timers, play, dump);
    };

    EXPECT_EQ(pace.wake(game.timers), 0);
    playUntil(0);
    EXPECT_FALSE(game.form.variables().GameoverFlag) << "START came at once";
    EXPECT_EQ(pace.wake(game.timers), TimerService::kShortestPeriod) << "the first ship tick";
    playUntil(40'000);
    EXPECT_EQ(game.timers.now(), 40'000);
    EXPECT_EQ(game.form.variables().ShipDX, 0) << "the key came before its moment";
    playUntil(100'000);
    EXPECT_EQ(game.form.variables().ShipDX, -200);
    playUntil(150'000);
    EXPECT_EQ(dumps, 1);
    EXPECT_EQ(pace.wake(game.timers), 350'000) << "the stall's end";
    playUntil(349'999);
    EXPECT_EQ(game.timers.now(), 150'000);
    EXPECT_FALSE(pace.finished());
    playUntil(350'000);
    EXPECT_EQ(game.timers.now(), 350'000);
    EXPECT_TRUE(game.form.unloaded());
    EXPECT_TRUE(pace.finished());
    EXPECT_EQ(pace.wake(game.timers), std::nullopt);
}

} // namespace
} // namespace zeltor::script
