#include "qt/RecordingFile.h"

#include <QFileInfo>

#include <cstdio>

namespace zeltor {

std::unique_ptr<RecordingFile> RecordingFile::open(const QString& path, bool replace,
                                                   QString& error) {
    std::unique_ptr<RecordingFile> recording(new RecordingFile(path));
    // NewOnly creates the file or fails, in one step: no other program's file is ever written.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (replace ? QIODevice::Truncate : QIODevice::NewOnly);
    if (recording->file_.open(mode)) return recording;
    if (!replace && QFileInfo::exists(path))
        error = existsMessage(path);
    else
        error = QStringLiteral("cannot record to %1: %2").arg(path, recording->file_.errorString());
    return nullptr;
}

QString RecordingFile::existsMessage(const QString& path) {
    return QStringLiteral("cannot record to %1: it exists (--force replaces it)").arg(path);
}

void RecordingFile::writeLine(const std::string& line) {
    if (failed_) return;
    const std::string whole = line + '\n';
    if (file_.write(whole.data(), static_cast<qint64>(whole.size())) ==
        static_cast<qint64>(whole.size()))
        return;
    failed_ = true;
    std::fprintf(stderr, "zeltor: cannot write to %s: %s; the game goes on, unrecorded\n",
                 qPrintable(file_.fileName()), qPrintable(file_.errorString()));
    std::fflush(stderr);
}

} // namespace zeltor
