#include "qt/RecordingFile.h"

#include "script/Quoted.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltor {

namespace {

// What `mode` is, for a refusal: anything but a regular file.
const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return nullptr;
}

// The folder `name` lies in.
std::string folderOf(const std::string& name) {
    const std::string folder = std::filesystem::path(name).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Why `name` could not be created, from open's errno.
std::string whyNotCreated(const std::string& name, int error) {
    if (error == ENOENT)
        return "the folder " + script::printable(folderOf(name)) + " does not exist";
    return std::strerror(error);
}

// The refusal of `name` as the program says it.
QString cannotRecord(const std::string& name, const std::string& why) {
    return QString::fromStdString("cannot record to " + script::printable(name) + ": " + why);
}

// Opens the regular file `name` that exists, for emptying, never through a link and never
// waiting; -1 with errno, or with `kind` set when it is something else.
int openToReplace(const char* name, const char*& kind) {
    const int fd = ::open(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        kind = kindOf(status.st_mode);
        ::close(fd);
        return -1;
    }
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

std::optional<QString> RecordingFile::refusal(const QString& path, bool replace) {
    const std::string name = QFile::encodeName(path).toStdString();
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0) {
        if (errno == ENOENT && ::stat(folderOf(name).c_str(), &status) != 0)
            return cannotRecord(name, whyNotCreated(name, errno));
        return std::nullopt;
    }
    if (const char* kind = kindOf(status.st_mode)) return cannotRecord(name, kind);
    if (!replace) return cannotRecord(name, "it exists (--force replaces it)");
    return std::nullopt;
}

std::unique_ptr<RecordingFile> RecordingFile::open(const QString& path, bool replace,
                                                   QString& error) {
    const std::string name = QFile::encodeName(path).toStdString();
    const auto refuse = [&](const std::string& why) {
        error = cannotRecord(name, why);
        return nullptr;
    };
    // O_EXCL creates the file or fails, in one step, and never follows a link, not even a
    // dangling one: no other program's file is ever written.
    int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return refuse(whyNotCreated(name, errno));
    if (fd < 0) {
        // It exists: say what it is, and replace it only when it is a regular file.
        if (const std::optional<QString> refused = refusal(path, replace)) {
            error = *refused;
            return nullptr;
        }
        const char* kind = nullptr;
        fd = openToReplace(name.c_str(), kind);
        if (kind) return refuse(kind);
        if (fd < 0) return refuse(std::strerror(errno));
    }
    return std::unique_ptr<RecordingFile>(new RecordingFile(fd, script::printable(name)));
}

RecordingFile::~RecordingFile() {
    if (fd_ >= 0) ::close(fd_);
}

void RecordingFile::writeLine(const std::string& line) {
    if (fd_ < 0) return;
    const std::string whole = line + '\n';
    std::size_t done = 0;
    while (done < whole.size()) {
        const ssize_t wrote = ::write(fd_, whole.data() + done, whole.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        // A write of nothing is as good as a full disk.
        if (wrote <= 0) return fail(wrote < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
    whole_ += static_cast<std::int64_t>(whole.size());
}

void RecordingFile::fail(int error) {
    // Half a line would make the whole recording unreadable; a cut number would replay
    // another game. Freeing what the disk had taken cannot fail for want of space.
    const bool cut = ::ftruncate(fd_, static_cast<off_t>(whole_)) == 0;
    const int cutError = errno;
    std::fprintf(stderr, "zeltor: cannot write to %s: %s; the game goes on, unrecorded\n",
                 shownPath_.c_str(), std::strerror(error));
    if (!cut)
        std::fprintf(stderr, "zeltor: cannot cut %s back to its last whole line: %s\n",
                     shownPath_.c_str(), std::strerror(cutError));
    std::fflush(stderr);
    ::close(fd_);
    fd_ = -1;
}

} // namespace zeltor
