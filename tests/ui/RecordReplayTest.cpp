#include "../script/ScriptRun.h"
#include "ShownWindow.h"

#include "qt/RecordingFile.h"
#include "script/ScriptRunner.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace zeltor::test {
namespace {

constexpr int kGenerousMs = 20'000;

std::unique_ptr<std::istream> recordingOf(const std::string& script) {
    return std::make_unique<std::istringstream>(script);
}

class UiRecordReplay : public ShownWindow {
protected:
    void SetUp() override {
        window.record([this](const std::string& line) { script += line + "\n"; });
        ShownWindow::SetUp();
    }
    std::string script;
};

// A game played in the window on the real clock, recorded: the runner plays the recording to
// the window's own final state, which the recording keeps as a comment before CLOSE.
TEST_F(UiRecordReplay, TheRunnerPlaysTheRecordingToTheWindowsFinalState) {
    QTest::keyClick(handle(), Qt::Key_S);
    const auto enemyIn = [&] {
        for (const bool in : window.form().variables().EnemyFlag)
            if (in) return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(enemyIn, kGenerousMs));
    QTest::keyPress(handle(), Qt::Key_Left);
    QTest::keyClick(handle(), Qt::Key_Space);
    QTest::qWait(100);
    QTest::keyRelease(handle(), Qt::Key_Left);
    QTest::mouseClick(&control<QPushButton>("cmdClose"), Qt::LeftButton);
    ASSERT_FALSE(window.isVisible());

    EXPECT_TRUE(script.starts_with("# ")) << script;
    EXPECT_NE(script.find("\nseed 20240601\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nkeydown 37\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nkeyup 37\n"), std::string::npos) << script;
    const std::size_t comment = script.rfind("\ndump\n# {");
    ASSERT_NE(comment, std::string::npos) << script;
    const std::size_t json = comment + 8;
    const std::string recorded = script.substr(json, script.find('\n', json) - json);
    EXPECT_EQ(script.substr(json + recorded.size()), "\nclick close\n");

    const auto run = script::testing::runScript(script);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps().size(), 1u);
    EXPECT_EQ(run.dumps().front(), recorded);
    EXPECT_NE(recorded.find(R"("tmrMoveEnemy":{"Enabled":true,)"), std::string::npos)
        << "the state recorded is the one before CLOSE unloads the window";
}

// Closing the window from its frame ends the recording with the final state as well, and
// with the frame's close, which the runner takes as CLOSE and a replay ends on: before, the
// recording stopped at the state, and its replay stayed open on the last frame.
TEST_F(UiRecordReplay, TheFrameCloseEndsTheRecordingWithTheStateAndTheClose) {
    QTest::keyClick(handle(), Qt::Key_S);
    QTest::qWait(100);
    window.close();
    const auto run = script::testing::runScript(script + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps().size(), 1u) << "the runner read on after the frame's close";
    EXPECT_TRUE(script.ends_with("\ndump\n# " + run.dumps().front() + "\nunload\n")) << script;

    ZeltorWindow replayed{RandomSource(20240601)};
    std::vector<std::string> dumps;
    replayed.replay(recordingOf(script), [&](const std::string& state) { dumps.push_back(state); });
    replayed.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !replayed.isVisible(); }, kGenerousMs))
        << "the replay did not end at the frame's close";
    EXPECT_TRUE(replayed.form().unloaded());
    EXPECT_EQ(dumps, run.dumps());
}

// A write that a size limit cuts short, in the middle of a line, leaves the file at its last
// whole line and ends the recording: later lines, even short ones, are not written.
TEST(UiRecordingFile, AShortWriteIsCutBackToTheLastWholeLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("game.zsim"));
    QString error;
    std::unique_ptr<RecordingFile> file = RecordingFile::open(path, false, error);
    ASSERT_TRUE(file) << error.toStdString();

    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit tight{40, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    file->writeLine("seed 7");
    file->writeLine("advance 1000");
    file->writeLine("advance 1000.5 and far more than the 40 bytes the limit lets through");
    file->writeLine("dump");
    file->finish();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(file->failed());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), "seed 7\nadvance 1000\n");
}

// The desktop's replay raises the recording's events at their moments, the runner's way, and
// once its last line has run the window is the player's: a key now steers the ship. (That the
// player is left out until then is the session's rule, tested there.)
TEST(UiRecordReplayShown, ShowsTheRecordingThenGivesTheWindowBack) {
    const std::string script = "seed 5\nclick start\nadvance 300\nkeydown 32\nadvance 50.5\n"
                               "dump\nkeydown 39\nadvance 400.125\nkeyup 39\nstall 120\n"
                               "advance 80\ndump\n";
    const auto expected = script::testing::runScript(script);
    ASSERT_EQ(expected.dumps().size(), 2u);

    ZeltorWindow window{RandomSource(5)};
    std::vector<std::string> dumps;
    window.replay(recordingOf(script), [&](const std::string& state) { dumps.push_back(state); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.session().replayFinished(); }, kGenerousMs));
    EXPECT_EQ(dumps, expected.dumps());
    EXPECT_FALSE(window.session().replaying());
    EXPECT_TRUE(window.isVisible());
    const auto left = window.form().imgShip.Left;
    QTest::keyPress(window.windowHandle(), Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.form().imgShip.Left < left; }, kGenerousMs))
        << "the ship did not steer after the replay";
    QTest::keyRelease(window.windowHandle(), Qt::Key_Left);
}

// After a replay that ends with no game under way, the player's S starts one, as in a window
// that showed no recording.
TEST(UiRecordReplayShown, SStartsAGameOnceTheReplayHasEnded) {
    ZeltorWindow window{RandomSource(5)};
    window.replay(recordingOf("seed 5\nadvance 100\n"), [](const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.session().replayFinished(); }, kGenerousMs));
    ASSERT_TRUE(window.form().variables().GameoverFlag);
    QTest::keyClick(window.windowHandle(), Qt::Key_S);
    EXPECT_FALSE(window.form().variables().GameoverFlag) << "S started no game";
}

// A replay starts when its window is first on screen, however slow the start: a start held up
// for longer than the whole recording skipped it all before, the window closing at the
// recording's CLOSE before it was ever seen.
TEST(UiRecordReplayShown, StartsWhenTheWindowIsFirstOnScreen) {
    constexpr TimerService::Micros kHeldUp = 400'000;
    ZeltorWindow window{RandomSource(5)};
    window.replay(recordingOf("seed 5\nclick start\nadvance 60000\nclick close\n"),
                  [](const std::string&) {});
    const auto handedIn = window.clockNow();
    QThread::usleep(kHeldUp);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.session().replaying()) << "the replay started before the window showed";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto now = window.clockNow();
    ASSERT_TRUE(window.session().replaying());
    EXPECT_LE(window.session().replayReached(now), now - handedIn - kHeldUp);
}

// The recording's CLOSE ends the replay as it ended the game; CLOSE clicked during a replay
// ends it at once.
TEST(UiRecordReplayShown, EndsAtCloseOfTheRecordingOrOfThePlayer) {
    {
        ZeltorWindow window{RandomSource(5)};
        window.replay(recordingOf("seed 5\nclick start\nadvance 100\nclick close\n"),
                      [](const std::string&) {});
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kGenerousMs));
        EXPECT_TRUE(window.form().unloaded());
    }
    {
        ZeltorWindow window{RandomSource(5)};
        window.replay(recordingOf("seed 5\nclick start\nadvance 60000\n"),
                      [](const std::string&) {});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdClose")),
                          Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.form().unloaded());
    }
}

// A recording that no longer reads as it read when it was checked (changed on the disk since)
// stops the replay at that line, with the runner's message; the window stays on its frame.
TEST(UiRecordReplayShown, StopsAtALineThatNoLongerReads) {
    ZeltorWindow window{RandomSource(5)};
    window.replay(recordingOf("seed 5\nclick start\nadvance 50\nfly away\nadvance 50\n"),
                  [](const std::string&) {});
    quint64 line = 0;
    QString message;
    QObject::connect(&window, &ZeltorWindow::replayFailed,
                     [&](quint64 failedLine, const QString& failed) {
                         line = failedLine;
                         message = failed;
                     });
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }, kGenerousMs));
    EXPECT_EQ(line, 4U);
    EXPECT_EQ(message.toStdString(), "unknown command 'fly'");
    EXPECT_FALSE(window.session().replayFinished());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.timers().now(), 50'000);
}

} // namespace
} // namespace zeltor::test
