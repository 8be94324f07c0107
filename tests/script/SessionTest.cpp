#include "script/Session.h"

#include "ScriptRun.h"

#include "platform/KeyCodes.h"
#include "script/RecordingFeed.h"
#include "script/RecordingReader.h"
#include "script/ReplayClock.h"
#include "script/ScriptError.h"
#include "script/ScriptRunner.h"
#include "script/StateDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zeltor::script {
namespace {

using Micros = Session::Micros;

// Rings the alarm at each instant the session asks for, `lateness` late, while that is by
// `until`: the caller's event loop on a virtual clock.
void ringUntil(Session& session, Micros until, Micros lateness = 700) {
    for (auto wake = session.nextWake(); wake && *wake + lateness <= until;
         wake = session.nextWake())
        session.ring(*wake + lateness);
}

// The final state a recording ends with, in the comment after its dump.
std::string finalComment(const std::string& recording) {
    const std::size_t at = recording.rfind("\ndump\n# ");
    EXPECT_NE(at, std::string::npos) << recording;
    const std::size_t start = at + 8;
    return recording.substr(start, recording.find('\n', start) - start);
}

// A session replaying `script` from instant 0, seeded from it as the front ends seed it.
struct Replayed {
    explicit Replayed(const std::string& script)
        : session(RandomSource([&] {
              std::istringstream check(script);
              return checkRecording(check);
          }())) {
        session.replay(
            std::make_unique<std::istringstream>(script),
            [this](const std::string& state) { dumps.push_back(state); }, 0);
    }
    Session session;
    std::vector<std::string> dumps;
};

// A live session that records, its lines kept.
struct Recorded {
    explicit Recorded(std::uint64_t seed) : session(RandomSource(seed)) {
        session.record([this](const std::string& line) { script += line + '\n'; });
    }
    Session session;
    std::string script;
};

// An alarm left a second late, as a browser throttles a background tab or a machine stalls:
// one stall, each late timer firing once with no burst of the ticks it missed, and the
// recording, played by the scenario runner, reaches the very state the session has.
TEST(ScriptSession, ALateAlarmIsOneStallThatTheRunnerPlaysTheSame) {
    Recorded run(20261224);
    Session& session = run.session;
    session.fromPlayer(KeyDown{vbKeyS}, 1'000);
    session.fromPlayer(KeyUp{vbKeyS}, 2'000);
    session.fromPlayer(KeyDown{vbKeyLeft}, 3'000);
    ringUntil(session, 500'000);
    const auto ticks = session.form().tmrMoveShipAndBeem.raised().count;
    const auto wake = session.nextWake();
    ASSERT_TRUE(wake);
    session.ring(*wake + 1'000'000);
    EXPECT_EQ(session.form().tmrMoveShipAndBeem.raised().count, ticks + 1);
    // A little late, each event keeps its own instant: no stall.
    const std::size_t stalls = run.script.find("\nstall ");
    ringUntil(session, 2'000'000, TimerService::kShortestPeriod - 1);
    EXPECT_EQ(run.script.find("\nstall ", stalls + 1), std::string::npos) << run.script;
    session.fromPlayer(KeyUp{vbKeyLeft}, 2'000'000);
    session.endRecording(2'100'000);

    EXPECT_NE(run.script.find("\nstall 1"), std::string::npos) << run.script;
    EXPECT_EQ(finalComment(run.script), session.stateJson());
    const auto runner = script::testing::runScript(run.script);
    ASSERT_EQ(runner.dumps().size(), 1u) << runner.err;
    EXPECT_EQ(runner.dumps().front(), session.stateJson());
}

// The timers' service on the caller's clock, as the desktop's real-clock drive used to be
// tested with sleeps: the alarm is set for the pacer's next tick only, the events come as it
// rings, a key first catches the timers up with its moment, and nothing wakes once the window
// has gone.
TEST(ScriptSession, WakesForTheNextTickOnlyAndCatchesUpBeforeAKey) {
    Session session(RandomSource(3));
    // Before START the two ticks run once, then idle: nothing to wake for.
    ringUntil(session, 100'000, 0);
    EXPECT_EQ(session.nextWake(), std::nullopt);
    // START at 1 s: the timers are at 1 s when it comes.
    session.fromPlayer(Click{Button::Start}, 1'000'000);
    EXPECT_EQ(session.timers().now(), 1'000'000);
    const auto ticks = session.form().tmrMoveShipAndBeem.raised().count;
    ringUntil(session, 2'000'000, 0);
    EXPECT_EQ(session.form().tmrMoveShipAndBeem.raised().count, ticks + 64);
    EXPECT_EQ(session.nextWake(), 2'000'000 + TimerService::kShortestPeriod);
    // A key 20 ms after the last ring: the tick due before it comes first, on time.
    session.fromPlayer(KeyDown{vbKeyLeft}, 2'020'000);
    EXPECT_EQ(session.timers().now(), 2'020'000);
    EXPECT_EQ(session.form().tmrMoveShipAndBeem.raised().count, ticks + 65);
    // One 200 ms after it, as after a stall of the machine: the late tick fires once, not once
    // for each period it missed.
    session.fromPlayer(KeyUp{vbKeyLeft}, 2'220'000);
    EXPECT_EQ(session.timers().now(), 2'220'000);
    EXPECT_EQ(session.form().tmrMoveShipAndBeem.raised().count, ticks + 66);
    // CLOSE: nothing is left to wake for, and nothing runs after it.
    session.fromPlayer(Click{Button::Close}, 2'300'000);
    EXPECT_TRUE(session.unloaded());
    EXPECT_EQ(session.nextWake(), std::nullopt);
    session.fromPlayer(KeyDown{vbKeyS}, 2'400'000);
    session.ring(2'400'000);
    EXPECT_EQ(session.timers().now(), 2'300'000);
}

// A replay leaves the player out, whatever the player does and whenever: keys that would steer,
// fire or start, START, and their releases change nothing, and the replay's dumps are the
// runner's. This was tested once for each front end and end to end; the session is where the
// rule lives.
TEST(ScriptSession, AReplayLeavesThePlayerOut) {
    const std::string script = "seed 5\nclick start\nadvance 300\nkeydown 32\nadvance 50.5\n"
                               "dump\nkeydown 39\nadvance 400.125\nkeyup 39\nstall 120\n"
                               "advance 80\ndump\n";
    const auto expected = script::testing::runScript(script);
    ASSERT_EQ(expected.dumps().size(), 2u) << expected.err;
    struct Row {
        const char* what;
        Command command;
        Micros at;
    };
    const std::vector<Row> rows = {
        {"left held before the replay's first line", KeyDown{vbKeyLeft}, 0},
        {"left in the middle of a span", KeyDown{vbKeyLeft}, 120'000},
        {"space before the recording fires", KeyDown{vbKeySpace}, 200'000},
        {"S before the recording's START", KeyDown{vbKeyS}, 0},
        {"START before the recording's", Click{Button::Start}, 0},
        {"START during the game", Click{Button::Start}, 500'000},
        {"a release of the recording's key", KeyUp{vbKeyRight}, 400'000},
        {"a key during the stall", KeyDown{vbKeyUp}, 850'000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Replayed replay(script);
        ASSERT_TRUE(replay.session.replaying());
        ringUntil(replay.session, row.at, 300);
        replay.session.fromPlayer(row.command, row.at);
        ringUntil(replay.session, 60'000'000, 300);
        EXPECT_EQ(replay.dumps, expected.dumps());
        EXPECT_TRUE(replay.session.replayFinished());
    }
}

// The recording's CLOSE ends the replay as it ended the game; the player's CLOSE during a
// replay ends it at once, and nothing of the recording runs after it.
TEST(ScriptSession, AReplayEndsAtTheRecordingsCloseOrThePlayers) {
    Replayed recorded("seed 5\nclick start\nadvance 100\nclick close\n");
    ringUntil(recorded.session, 1'000'000);
    EXPECT_TRUE(recorded.session.unloaded());
    EXPECT_EQ(recorded.session.nextWake(), std::nullopt);

    Replayed player("seed 5\nclick start\nadvance 60000\n");
    ringUntil(player.session, 100'000);
    const Micros rang = player.session.timers().now();
    EXPECT_GT(rang, 50'000);
    player.session.fromPlayer(Click{Button::Close}, 100'000);
    EXPECT_TRUE(player.session.unloaded());
    EXPECT_EQ(player.session.timers().now(), rang) << "the recording's span ran on";
    EXPECT_EQ(player.session.nextWake(), std::nullopt);
}

// Once the recording's last line has run the window is the player's: its last frame stands
// still, nothing waking, until the player's first key, from which keys and START reach the
// rules and the timers are served on the caller's clock, the game's clock going on from the
// recording's; before the end, the same keys did nothing.
TEST(ScriptSession, TheEndOfAReplayGivesTheWindowBackToThePlayer) {
    // A whole game left alone to its GAME OVER, then the end of the recording.
    Replayed replay("seed 45\nclick start\nadvance 14000\ndump\n");
    replay.session.fromPlayer(KeyDown{vbKeyS}, 1'000);
    ringUntil(replay.session, 13'000'000);
    ASSERT_TRUE(replay.session.replaying());
    replay.session.fromPlayer(KeyDown{vbKeyS}, 13'000'000);
    replay.session.fromPlayer(KeyUp{vbKeyS}, 13'000'000);
    ringUntil(replay.session, 15'000'000);
    ASSERT_TRUE(replay.session.replayFinished());
    ASSERT_FALSE(replay.session.replaying());
    ASSERT_EQ(replay.dumps.size(), 1u);
    EXPECT_TRUE(replay.session.form().variables().GameoverFlag) << replay.dumps.front();
    const Micros ended = replay.session.timers().now();
    EXPECT_EQ(ended, 14'000'000);
    EXPECT_EQ(replay.session.nextWake(), std::nullopt) << "the last frame stands still";
    replay.session.ring(14'900'000);
    EXPECT_EQ(replay.session.timers().now(), ended);

    // The game's clock goes on from the recording's end at the player's first key.
    replay.session.fromPlayer(KeyDown{vbKeyS}, 15'000'000);
    EXPECT_FALSE(replay.session.form().variables().GameoverFlag) << "S started a new game";
    EXPECT_EQ(replay.session.timers().now(), ended);
    const auto wake = replay.session.nextWake();
    ASSERT_TRUE(wake);
    EXPECT_GT(*wake, 15'000'000);
    EXPECT_LE(*wake, 15'000'000 + TimerService::kShortestPeriod);
    const auto ticks = replay.session.form().tmrMoveShipAndBeem.raised().count;
    ringUntil(replay.session, 16'000'000, 0);
    EXPECT_EQ(replay.session.form().tmrMoveShipAndBeem.raised().count, ticks + 64);
}

// A recording that no longer reads as it did when it was checked (changed on the disk since)
// stops the replay at that line with the runner's message: nothing more runs or wakes, and the
// player's keys still do nothing; CLOSE still ends the window.
TEST(ScriptSession, AReplayStopsAtALineThatNoLongerReads) {
    Session session(RandomSource(5));
    session.replay(std::make_unique<std::istringstream>(
                       "seed 5\nclick start\nadvance 50\nfly away\nadvance 50\n"),
                   nullptr, 0);
    try {
        ringUntil(session, 1'000'000);
        FAIL() << "the bad line was played";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.line(), 4u);
        EXPECT_EQ(error.message(), "unknown command 'fly'");
    }
    EXPECT_EQ(session.timers().now(), 50'000);
    EXPECT_TRUE(session.replaying());
    EXPECT_FALSE(session.replayFinished());
    EXPECT_EQ(session.nextWake(), std::nullopt);
    session.ring(2'000'000);
    session.fromPlayer(KeyDown{vbKeyLeft}, 2'000'000);
    EXPECT_EQ(session.timers().now(), 50'000);
    session.fromPlayer(Click{Button::Close}, 2'000'000);
    EXPECT_TRUE(session.unloaded());
}

// The window closed from outside the rules: the timers catch up, the recording ends with the
// final state and then `unload`, and nothing reaches a recording ended before but the window's
// end. Its replay ends there as the game did.
TEST(ScriptSession, TheWindowsEndIsRecordedAfterTheFinalState) {
    Recorded run(11);
    run.session.fromPlayer(Click{Button::Start}, 10'000);
    ringUntil(run.session, 300'000);
    run.session.endRecording(300'000);
    const std::string ended = run.script;
    run.session.fromPlayer(KeyDown{vbKeyLeft}, 400'000);
    ringUntil(run.session, 500'000);
    EXPECT_EQ(run.script, ended) << "a command after the recording's end";
    run.session.close(600'000);
    EXPECT_TRUE(run.session.unloaded());
    EXPECT_EQ(run.script, ended + "unload\n");
    EXPECT_EQ(run.session.timers().now(), 600'000);

    Replayed replay(run.script);
    ringUntil(replay.session, 1'000'000);
    EXPECT_TRUE(replay.session.unloaded());
    ASSERT_EQ(replay.dumps.size(), 1u);
    EXPECT_EQ(replay.dumps.front(), finalComment(run.script));
}

// A recording of eight seconds of play, made live: START, the ship steered and firing, so that
// the states along it differ from one tick to the next.
std::string busyRecording() {
    Recorded run(4242);
    Session& session = run.session;
    Micros at = 10'000;
    session.fromPlayer(KeyDown{vbKeyS}, at);
    session.fromPlayer(KeyUp{vbKeyS}, at += 20'000);
    for (const std::int16_t key : {vbKeyLeft, vbKeySpace, vbKeyRight, vbKeySpace, vbKeyUp}) {
        ringUntil(session, at += 700'000);
        session.fromPlayer(KeyDown{key}, at);
        ringUntil(session, at += 500'000);
        session.fromPlayer(KeyUp{key}, at);
    }
    ringUntil(session, 8'000'000);
    session.fromPlayer(KeyDown{vbKeyLeft}, 8'000'000);
    session.endRecording(8'000'000);
    return run.script;
}

// A replay watched one way, recorded as it goes: the dumps it took, its final state and the
// lines it wrote.
struct Watched {
    std::vector<std::string> dumps;
    std::string state;
    std::string written;
};

template <typename View> Watched watch(const std::string& recording, View view) {
    Replayed replay(recording);
    Watched watched;
    replay.session.record([&](const std::string& line) { watched.written += line + '\n'; });
    view(replay.session);
    EXPECT_TRUE(replay.session.replayFinished());
    watched.dumps = replay.dumps;
    watched.state = replay.session.stateJson();
    return watched;
}

// The viewer pauses, steps, changes the speed and seeks back and forth: the rules see the same
// commands whatever it does, so every way of watching ends at the plain replay's state, takes
// its dumps once each and writes the same recording, a seek back writing nothing twice.
TEST(ScriptSessionViewer, EveryWayOfWatchingEndsWhereThePlainReplayEnds) {
    const std::string recording = busyRecording();
    const Micros end = 60'000'000;
    const Watched plain = watch(recording, [&](Session& s) { ringUntil(s, end, 0); });
    ASSERT_EQ(plain.dumps.size(), 1u);
    EXPECT_EQ(plain.state, finalComment(recording));

    using View = std::function<void(Session&)>;
    std::vector<std::pair<std::string, View>> views = {
        {"paused a minute",
         [&](Session& s) {
             ringUntil(s, 3'000'000);
             s.pauseReplay(3'000'000);
             ringUntil(s, 63'000'000);
             EXPECT_EQ(s.replayReached(63'000'000), 3'000'000);
             s.resumeReplay(63'000'000);
             ringUntil(s, 63'000'000 + end);
         }},
        {"stepped 300 ticks",
         [&](Session& s) {
             ringUntil(s, 2'000'000);
             for (int i = 0; i < 300; ++i)
                 s.stepReplay(2'000'000 + i);
             s.resumeReplay(2'000'300);
             ringUntil(s, 2'000'300 + end);
         }},
        {"seek back from six seconds to one",
         [&](Session& s) {
             ringUntil(s, 6'000'000);
             s.seekReplay(1'000'000, 6'000'000);
             ringUntil(s, 6'000'000 + end);
         }},
        {"seek forward to seven seconds",
         [&](Session& s) {
             ringUntil(s, 500'000);
             s.seekReplay(7'000'000, 500'000);
             ringUntil(s, end);
         }},
        {"seek back after the end, paused, then played",
         [&](Session& s) {
             ringUntil(s, end);
             EXPECT_TRUE(s.replayFinished());
             s.pauseReplay(end);
             s.seekReplay(0, end);
             EXPECT_FALSE(s.replayFinished());
             EXPECT_EQ(s.nextWake(), std::nullopt) << "paused, nothing wakes";
             s.resumeReplay(end + 1);
             ringUntil(s, 2 * end);
         }},
        {"speeds changed along the way",
         [&](Session& s) {
             Micros at = 0;
             for (const int speed : {-2, 4, -1, 3, 0, 2, 1}) {
                 s.setReplaySpeed(speed, at);
                 ringUntil(s, at += 400'000);
             }
             ringUntil(s, at + end);
         }},
    };
    for (int speed = ReplayClock::kSlowest; speed <= ReplayClock::kFastest; ++speed)
        views.emplace_back("at speed " + std::to_string(speed), [speed, end](Session& s) {
            s.setReplaySpeed(speed, 0);
            ringUntil(s, 4 * end);
        });
    for (const auto& [name, view] : views) {
        const Watched watched = watch(recording, view);
        EXPECT_EQ(watched.state, plain.state) << name;
        EXPECT_EQ(watched.dumps, plain.dumps) << name;
        EXPECT_EQ(watched.written, plain.written) << name;
    }
}

// A seek to any instant shows the state a replay played from its start has there, whether it
// comes from before (a seek forward) or from the end (played again from the seed): every 50 ms
// of the recording, and its two ends.
TEST(ScriptSessionViewer, ASeekShowsTheStateOfAReplayPlayedToThatInstant) {
    const std::string recording = busyRecording();
    Replayed fromEnd(recording);
    ringUntil(fromEnd.session, 60'000'000, 0);
    const Micros length = fromEnd.session.replayLength();
    ASSERT_GT(length, 7'900'000);
    // The length the front ends pass in, found by the check, is the one read from the lines.
    std::istringstream check(recording);
    EXPECT_EQ(checkedRecording(check).length, length);
    // What a front end holds, taken before the seeks: it goes on naming the game shown.
    const Game& held = fromEnd.session.game();
    for (Micros instant = 0; instant <= length; instant += 50'000) {
        Replayed played(recording);
        ringUntil(played.session, instant, 0);
        played.session.ring(instant);
        fromEnd.session.seekReplay(instant, 100'000'000);
        ASSERT_EQ(fromEnd.session.stateJson(), played.session.stateJson()) << instant;
        ASSERT_EQ(dumpState(held.form, held.timers, held.random), played.session.stateJson());
        EXPECT_EQ(fromEnd.session.replayReached(100'000'000), instant);
        Replayed forward(recording);
        forward.session.seekReplay(instant, 0);
        ASSERT_EQ(forward.session.stateJson(), played.session.stateJson()) << instant;
    }
    fromEnd.session.seekReplay(length + 5'000'000, 100'000'000);
    EXPECT_EQ(fromEnd.session.stateJson(), finalComment(recording));
    EXPECT_TRUE(fromEnd.session.replayFinished());
}

// The replay's clock against the caller's: at each speed the replay reaches its end after its
// length over 2^speed of the caller's clock; paused, it stands; a step goes to the timers' next
// event and no further; a speed beyond the bounds is the nearest bound.
TEST(ScriptSessionViewer, SpeedPauseAndStepMoveTheReplaysClockAsSaid) {
    const std::string recording = busyRecording();
    for (int speed = ReplayClock::kSlowest; speed <= ReplayClock::kFastest; ++speed) {
        Replayed replay(recording);
        Session& s = replay.session;
        s.setReplaySpeed(speed, 0);
        const Micros length = s.replayLength();
        const Micros takes =
            speed >= 0 ? length / (Micros{1} << speed) : length * (Micros{1} << -speed);
        ringUntil(s, takes - 20'000, 0);
        EXPECT_FALSE(s.replayFinished()) << speed;
        EXPECT_NEAR(static_cast<double>(s.replayReached(takes - 20'000)),
                    static_cast<double>(length - (20'000 * std::pow(2.0, speed))), 1.0)
            << speed;
        ringUntil(s, takes + 1, 0);
        EXPECT_TRUE(s.replayFinished()) << speed;
    }
    Replayed replay(recording);
    Session& s = replay.session;
    s.setReplaySpeed(9, 0);
    EXPECT_EQ(s.replaySpeed(), ReplayClock::kFastest);
    s.setReplaySpeed(-9, 0);
    EXPECT_EQ(s.replaySpeed(), ReplayClock::kSlowest);
    s.setReplaySpeed(0, 0);
    ringUntil(s, 1'500'000, 0);
    s.pauseReplay(1'500'000);
    EXPECT_TRUE(s.replayPaused());
    for (int i = 0; i < 20; ++i) {
        const auto due = s.timers().nextDue();
        ASSERT_TRUE(due);
        s.stepReplay(2'000'000);
        EXPECT_EQ(s.timers().now(), *due);
        EXPECT_EQ(s.replayReached(9'000'000), *due) << "a step leaves the replay paused";
    }
}

// A recording the page reads a piece at a time replays exactly as the same recording given
// whole, whatever the size of the pieces and however many lines wait for the next one: the
// replay stops where its feed runs short and goes on from there, never reading a cut line.
TEST(ScriptSession, AReplayFedInPiecesPlaysAsTheWholeRecording) {
    // Over three megabytes, lines of every length up to a long comment, and dumps throughout.
    std::string recording = "seed 45\nadvance 500\nkeydown 83\nadvance 16\nkeyup 83\n";
    const std::string comment = "# " + std::string(300'000, 'x') + "\n";
    for (int i = 0; recording.size() < (std::size_t{3} << 20); ++i) {
        recording += "advance 16.25\nkeydown 37\nadvance 16.25\nkeyup 37\ndump\n";
        if (i % 2000 == 0) recording += comment;
    }
    recording += "advance 40\nclick close\n";

    Replayed whole(recording);
    ringUntil(whole.session, Micros{1} << 40);
    ASSERT_TRUE(whole.session.replayFinished());
    ASSERT_GT(whole.dumps.size(), 1000U);

    const std::size_t pieces[] = {4096,
                                  65'536,
                                  RecordingFeed::kMargin - 1,
                                  RecordingFeed::kMargin,
                                  RecordingFeed::kMargin + 7,
                                  std::size_t{3} << 20};
    for (const std::size_t piece : pieces) {
        SCOPED_TRACE(piece);
        RecordingFeed feed;
        std::size_t sent = 0;
        const auto send = [&] {
            const std::size_t size = std::min(piece, recording.size() - sent);
            recording.copy(feed.room(size), size, sent);
            sent += size;
            feed.added(size, sent == recording.size());
        };
        while (!feed.readable())
            send();
        Session session(RandomSource(45));
        std::vector<std::string> dumps;
        session.replay(
            std::make_unique<std::istream>(&feed),
            [&](const std::string& state) { dumps.push_back(state); }, 0, std::nullopt,
            [&] { return feed.readable(); });
        int waits = 0;
        for (auto wake = session.nextWake(); wake; wake = session.nextWake()) {
            // Only when the replay cannot read on does a piece come, as in the page.
            if (!feed.readable()) {
                ++waits;
                send();
            }
            session.ring(*wake + 700);
        }
        EXPECT_TRUE(session.replayFinished());
        EXPECT_EQ(dumps, whole.dumps);
        EXPECT_EQ(session.stateJson(), whole.session.stateJson());
        if (piece < recording.size()) {
            EXPECT_GT(waits, 0) << "the replay never waited";
        }
    }
}

} // namespace
} // namespace zeltor::script
