#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <string>

namespace zeltor {

// The one file the program ever writes: a recording of the game, open from start-up to the end.
// Each line goes to the system at once, so that a crash or a kill loses at most the line in
// hand. A write that fails (a full disk) is reported once on standard error and ends the
// recording, since a recording with a gap would replay another game; the game goes on.
class RecordingFile {
public:
    // Creates `path` for writing, never opening an existing file unless `replace` is set, in
    // which case it is emptied first. Nothing, with the reason in `error`, when it cannot.
    static std::unique_ptr<RecordingFile> open(const QString& path, bool replace, QString& error);
    // What open() says of an existing `path` without `replace`.
    static QString existsMessage(const QString& path);

    void writeLine(const std::string& line);

private:
    explicit RecordingFile(const QString& path) : file_(path) {}

    QFile file_;
    bool failed_ = false;
};

} // namespace zeltor
