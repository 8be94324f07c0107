#include "qt/RecordingFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace zeltor::test {
namespace {

using namespace std::chrono_literals;

std::string contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(unreadable)";
}

// A disk that takes each write after `delay`, and none at all while it is stuck.
struct StandInDisk {
    std::mutex mutex;
    std::condition_variable moved;
    bool stuck = false;
    std::chrono::milliseconds delay{0};
    int writes = 0;

    RecordingDisk disk(std::size_t queueBytes = std::size_t{1} << 20,
                       std::chrono::milliseconds endWait = 1500ms) {
        RecordingDisk stand;
        stand.queueBytes = queueBytes;
        stand.endWait = endWait;
        stand.write = [this](int fd, const char* bytes, std::size_t size) {
            std::unique_lock lock(mutex);
            ++writes;
            moved.notify_all();
            moved.wait(lock, [this] { return !stuck; });
            lock.unlock();
            std::this_thread::sleep_for(delay);
            return ::write(fd, bytes, size);
        };
        return stand;
    }
    void release() {
        const std::lock_guard lock(mutex);
        stuck = false;
        moved.notify_all();
    }
    void waitForAWrite() {
        std::unique_lock lock(mutex);
        moved.wait(lock, [this] { return writes > 0; });
    }
};

// What the code in between writes to standard error.
class StandardError {
public:
    StandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::tmpfile();
        held_ = ::dup(fileno(file));
        std::fclose(file);
        ::dup2(held_, STDERR_FILENO);
    }
    ~StandardError() { restore(); }
    std::string text() {
        restore();
        std::string text;
        char piece[4096];
        for (ssize_t got;
             (got = ::pread(held_, piece, sizeof piece, static_cast<off_t>(text.size()))) > 0;)
            text.append(piece, static_cast<std::size_t>(got));
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    int held_ = -1;
};

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "advance " + std::to_string(1000 + i) + "\n";
    return text;
}

// The game never waits on the disk: a disk that takes nothing does not hold up a line, and
// once it moves, every line reaches the file in order; at 100 ms a write the lines go in a few
// writes, not one each (each write used to hold up the window's thread: 17 s to end a game).
TEST(UiRecordingFile, ASlowOrStuckDiskNeverHoldsUpTheGame) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("game.zsim"));
    StandInDisk stand;
    stand.stuck = true;
    stand.delay = 100ms;
    QString error;
    std::unique_ptr<RecordingFile> file = RecordingFile::open(path, false, error, stand.disk());
    ASSERT_TRUE(file) << error.toStdString();
    // Written while the disk takes nothing: had a line waited for it, this would never end.
    for (int i = 0; i < 500; ++i)
        file->writeLine("advance " + std::to_string(1000 + i));
    stand.waitForAWrite();
    stand.release();
    file->finish();
    EXPECT_FALSE(file->failed());
    EXPECT_EQ(contentsOf(path), lines(500));
    EXPECT_LE(stand.writes, 3) << "a write a line, as the disk's pace";
}

// A disk so far behind that the queue fills: said once, and the recording ends at a whole line,
// its lines in order, the later ones left out.
TEST(UiRecordingFile, ADiskFallingBehindEndsTheRecordingAtAWholeLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("game.zsim"));
    StandInDisk stand;
    stand.stuck = true;
    QString error;
    std::unique_ptr<RecordingFile> file = RecordingFile::open(path, false, error, stand.disk(100));
    ASSERT_TRUE(file) << error.toStdString();
    StandardError said;
    for (int i = 0; i < 30; ++i)
        file->writeLine("advance " + std::to_string(1000 + i));
    EXPECT_TRUE(file->failed());
    stand.release();
    file->finish();
    const std::string written = contentsOf(path);
    ASSERT_LT(written.size(), lines(30).size());
    EXPECT_GT(written.size(), 0u);
    EXPECT_EQ(written, lines(30).substr(0, written.size()));
    EXPECT_EQ(written.back(), '\n');
    const std::string shown = QFile::encodeName(path).toStdString();
    EXPECT_EQ(said.text(), "zeltor: cannot write to " + shown +
                               " fast enough: the disk has fallen too far behind; the recording "
                               "ends at the last whole line the disk takes, the game goes on, "
                               "unrecorded\n");
}

// A disk that never answers does not hold up the end: after its wait, the recording says so
// and lets the program end.
TEST(UiRecordingFile, AStuckDiskDoesNotHoldUpTheEnd) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("game.zsim"));
    auto stand = std::make_shared<StandInDisk>();
    stand->stuck = true;
    QString error;
    std::unique_ptr<RecordingFile> file =
        RecordingFile::open(path, false, error, stand->disk(1 << 20, 200ms));
    ASSERT_TRUE(file) << error.toStdString();
    file->writeLine("seed 7");
    stand->waitForAWrite();
    StandardError said;
    file->finish();
    const std::string shown = QFile::encodeName(path).toStdString();
    EXPECT_EQ(said.text(), "zeltor: the disk has not taken the end of " + shown +
                               " in 200 ms; the recording ends at the last whole line the "
                               "disk took\n");
    // The writer left behind ends once the disk answers.
    stand->release();
    file.reset();
    for (int i = 0; i < 200 && contentsOf(path) != "seed 7\n"; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(contentsOf(path), "seed 7\n");
}

// One recorder per file: a second one meets the lock, with or without --force; once the first
// has ended, --force replaces the name, and a hard link to the old file keeps it as it was.
TEST(UiRecordingFile, OneRecorderPerFileAndForceReplacesTheName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("game.zsim"));
    const QString twin = folder.filePath(QStringLiteral("twin.zsim"));
    const std::string shown = QFile::encodeName(path).toStdString();
    QString error;
    std::unique_ptr<RecordingFile> first = RecordingFile::open(path, false, error);
    ASSERT_TRUE(first) << error.toStdString();
    first->writeLine("seed 1");

    for (const auto& [replace, why] : {std::pair{false, "it exists (--force replaces it)"},
                                       std::pair{true, "another program is recording to it"}}) {
        EXPECT_FALSE(RecordingFile::open(path, replace, error));
        EXPECT_EQ(error.toStdString(), "cannot record to " + shown + ": " + why);
    }
    first->finish();
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(twin).constData()), 0);

    std::unique_ptr<RecordingFile> second = RecordingFile::open(path, true, error);
    ASSERT_TRUE(second) << error.toStdString();
    second->writeLine("seed 2");
    second->finish();
    EXPECT_EQ(contentsOf(path), "seed 2\n");
    EXPECT_EQ(contentsOf(twin), "seed 1\n");
    // Nothing left behind in the folder but the two names.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("game.zsim"), QStringLiteral("twin.zsim")}));
}

} // namespace
} // namespace zeltor::test
