#include "web/WebSession.h"

#include "platform/KeyCodes.h"
#include "script/ScriptError.h"
#include "script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace zeltor::web {
namespace {

using script::Button;
using script::Click;
using script::KeyDown;
using script::KeyUp;
using Micros = WebSession::Micros;

// Rings the page's alarm at each instant it asks for, a little late, up to `until`.
void ringUntil(WebSession& session, Micros until, Micros lateness = 700) {
    for (auto wake = session.wakeTime(); wake && *wake + lateness <= until;
         wake = session.wakeTime())
        session.ring(*wake + lateness);
}

// What the scenario runner prints for a script.
std::string runnerDump(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(script::ScriptRunner().run(in, out, err), script::ScriptRunner::kExitDone)
        << err.str();
    return out.str();
}

// The final state a recording ends with, in the comment after its dump.
std::string finalComment(const std::string& recording) {
    const std::size_t at = recording.rfind("\ndump\n# ");
    EXPECT_NE(at, std::string::npos);
    const std::size_t start = at + 8;
    return recording.substr(start, recording.find('\n', start) - start);
}

// A page left in the background rings its alarm a second late, as a browser throttles it: one
// stall, each late timer firing once with no burst of the ticks it missed, and the recording,
// played by the scenario runner, reaches the very state the page has.
TEST(WebSession, AThrottledAlarmIsOneStallThatTheRunnerPlaysTheSame) {
    WebSession session(20261224);
    session.fromPlayer(KeyDown{vbKeyS}, 1'000);
    session.fromPlayer(KeyUp{vbKeyS}, 2'000);
    session.fromPlayer(KeyDown{vbKeyLeft}, 3'000);
    ringUntil(session, 500'000);
    const auto ticks = session.form().tmrMoveShipAndBeem.raised().count;
    const auto wake = session.wakeTime();
    ASSERT_TRUE(wake);
    session.ring(*wake + 1'000'000);
    EXPECT_EQ(session.form().tmrMoveShipAndBeem.raised().count, ticks + 1);
    ringUntil(session, 2'000'000);
    session.fromPlayer(KeyUp{vbKeyLeft}, 2'000'000);
    session.endRecording(2'100'000);

    const std::string& recording = session.recording();
    EXPECT_NE(recording.find("\nstall 1"), std::string::npos) << recording;
    EXPECT_EQ(finalComment(recording), session.stateJson());
    EXPECT_EQ(runnerDump(recording), session.stateJson() + "\n");
}

// A recording made in the page replays in the page to the same state at its dump, in place of
// the player: the player's keys and START change nothing, and its CLOSE ends the run.
TEST(WebSession, ReplaysARecordingInPlaceOfThePlayer) {
    WebSession recorded(7);
    recorded.fromPlayer(Click{Button::Start}, 10'000);
    recorded.fromPlayer(KeyDown{vbKeySpace}, 300'000);
    recorded.fromPlayer(KeyDown{vbKeyRight}, 320'000);
    ringUntil(recorded, 1'500'000);
    recorded.fromPlayer(KeyUp{vbKeyRight}, 1'500'000);
    ringUntil(recorded, 2'500'000);
    recorded.fromPlayer(Click{Button::Close}, 2'500'000);
    ASSERT_TRUE(recorded.unloaded());

    WebSession replay(recorded.recording());
    ASSERT_TRUE(replay.replaying());
    replay.fromPlayer(KeyDown{vbKeyLeft}, 5'000);
    replay.fromPlayer(Click{Button::Start}, 6'000);
    EXPECT_TRUE(replay.form().variables().GameoverFlag) << "the player's START reached the rules";
    for (auto wake = replay.wakeTime(); wake; wake = replay.wakeTime())
        replay.ring(*wake);
    EXPECT_TRUE(replay.replayFinished());
    EXPECT_TRUE(replay.unloaded()) << "the recording's CLOSE";
    ASSERT_EQ(replay.dumps().size(), 1u);
    EXPECT_EQ(replay.dumps().front(), finalComment(recorded.recording()));
}

// A file that is no recording is refused before anything runs, with the runner's message.
TEST(WebSession, RefusesWhatIsNoRecording) {
    for (const char* text : {"hello\n", "seed 1\nset Score 5\n", "", "seed 1\nadvance -1\n"}) {
        try {
            WebSession session{std::string(text)};
            ADD_FAILURE() << "accepted: " << text;
        } catch (const script::ScriptError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("line ", 0), 0u) << error.what();
        }
    }
}

// A recording the page reads a piece at a time replays exactly as the same recording given
// whole, whatever the size of the pieces and however many lines wait for the next one: the
// replay stops where its feed runs short and goes on from there, never reading a cut line.
TEST(WebSession, AReplayFedInPiecesPlaysAsTheWholeRecording) {
    // Over three megabytes, lines of every length up to a long comment, and dumps throughout.
    std::string recording = "seed 45\nadvance 500\nkeydown 83\nadvance 16\nkeyup 83\n";
    const std::string comment = "# " + std::string(300'000, 'x') + "\n";
    for (int i = 0; recording.size() < (std::size_t{3} << 20); ++i) {
        recording += "advance 16.25\nkeydown 37\nadvance 16.25\nkeyup 37\ndump\n";
        if (i % 2000 == 0) recording += comment;
    }
    recording += "advance 40\nclick close\n";

    WebSession whole(recording);
    ringUntil(whole, Micros{1} << 40);
    ASSERT_TRUE(whole.replayFinished());
    ASSERT_GT(whole.dumps().size(), 1000U);

    const std::size_t pieces[] = {4096,
                                  65'536,
                                  RecordingFeed::kMargin - 1,
                                  RecordingFeed::kMargin,
                                  RecordingFeed::kMargin + 7,
                                  std::size_t{3} << 20};
    for (const std::size_t piece : pieces) {
        SCOPED_TRACE(piece);
        auto feed = std::make_unique<RecordingFeed>();
        std::size_t sent = 0;
        const auto send = [&](RecordingFeed& to) {
            const std::size_t size = std::min(piece, recording.size() - sent);
            recording.copy(to.room(size), size, sent);
            sent += size;
            to.added(size, sent == recording.size());
        };
        while (!feed->readable())
            send(*feed);
        WebSession session(std::move(feed), 45);
        int waits = 0;
        for (auto wake = session.wakeTime(); wake; wake = session.wakeTime()) {
            // Only when the replay cannot read on does a piece come, as in the page.
            if (!session.feed()->readable()) {
                ++waits;
                send(*session.feed());
            }
            session.ring(*wake + 700);
        }
        EXPECT_TRUE(session.replayFinished());
        EXPECT_EQ(session.dumps(), whole.dumps());
        EXPECT_EQ(session.stateJson(), whole.stateJson());
        if (piece < recording.size()) {
            EXPECT_GT(waits, 0) << "the replay never waited";
        }
    }
}

} // namespace
} // namespace zeltor::web
