#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zeltor {

// The one file the program ever writes: a recording of the game, open from start-up to the end.
// Each line goes to the system at once, so that a crash or a kill loses at most the line in
// hand. A write that fails or is cut short (a full disk, a size limit) is reported once on
// standard error with the system's reason and ends the recording, cut back to its last whole
// line, since a recording with a gap would replay another game; the game goes on.
class RecordingFile {
public:
    // Creates `path` for writing. With `replace`, an existing regular file is emptied and
    // written instead; nothing else that exists is ever opened: no symbolic link is followed,
    // and a folder, a named pipe or a device is refused without waiting for anything. Nothing,
    // with the reason in `error` (the path as given, escaped), when it cannot.
    static std::unique_ptr<RecordingFile> open(const QString& path, bool replace, QString& error);
    // What open() would refuse before it creates anything (something that is there and will
    // not do, or a missing folder), found without creating anything; nothing when open() may
    // go ahead.
    static std::optional<QString> refusal(const QString& path, bool replace);

    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    ~RecordingFile();

    void writeLine(const std::string& line);
    // Whether the recording has ended on a failed write.
    bool failed() const { return fd_ < 0; }

private:
    RecordingFile(int fd, std::string shownPath) : fd_(fd), shownPath_(std::move(shownPath)) {}

    // Cuts the file back to its last whole line, says why the recording ends, and closes it.
    void fail(int error);

    int fd_;
    std::string shownPath_;
    // The bytes of the whole lines written so far.
    std::int64_t whole_ = 0;
};

} // namespace zeltor
