#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace zeltor {

// How a recording meets the disk; tests stand a slow or a stuck disk in for the real one.
struct RecordingDisk {
    std::function<ssize_t(int fd, const char* bytes, std::size_t size)> write = ::write;
    // The most bytes of lines waiting for the disk; past it the disk has fallen behind.
    std::size_t queueBytes = std::size_t{1} << 20;
    // How long the end of the program waits for the disk to take the lines still queued: with
    // the window's close, a signal ends the program within two seconds however slow the disk.
    std::chrono::milliseconds endWait{1500};
};

// The one file the program ever writes: a recording of the game, open from start-up to the end.
//
// The file belongs to one program at a time: it is locked (flock) from the instant its name
// appears, and a second recorder meets the lock with a refusal. With --force the name is
// replaced, by a new file renamed over it: the old file, a hard link to it under another name,
// or another program's file is never emptied or written.
//
// The game never waits on the disk: lines go to a writer thread of the file's own through a
// bounded queue. A write that fails or is cut short (a full disk, a size limit) is reported
// once on standard error with the system's reason and ends the recording, cut back to its last
// whole line, since a recording with a gap would replay another game; a disk so slow that the
// queue fills ends the recording the same way, at the last whole line it took. The game goes on.
class RecordingFile {
public:
    // Creates `path` for writing. With `replace`, an existing regular file that no other
    // recorder holds is replaced by the new one; nothing else that exists is ever opened: no
    // symbolic link is followed, and a folder, a named pipe or a device is refused without
    // waiting for anything. Nothing, with the reason in `error` (the path as given, escaped),
    // when it cannot.
    static std::unique_ptr<RecordingFile> open(const QString& path, bool replace, QString& error,
                                               RecordingDisk disk = RecordingDisk());

    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    // finish(), if it has not been.
    ~RecordingFile();

    // Queues one whole line, without its line end; never waits for the disk.
    void writeLine(const std::string& line);
    // Whether the recording has ended on a failed write or a disk that fell behind.
    bool failed() const;
    // The recording's end: waits for the disk to take what is queued, up to RecordingDisk::endWait,
    // then closes the file. When the disk has not taken it all by then, says so: the file ends at
    // the last whole line the disk took.
    void finish();
    // Removes the file again, when the program ends before anything was recorded: a file with
    // nothing in it is no recording, and would only stand in the way of the next --record.
    void discard();

    // What the writer thread shares with the window's.
    struct Shared;

private:
    explicit RecordingFile(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    bool finished_ = false;
};

} // namespace zeltor
