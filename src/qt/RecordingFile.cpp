#include "qt/RecordingFile.h"

#include "script/Quoted.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace zeltor {

// What the window's thread and the writer's share; the writer keeps it alive should the end of
// the program leave it behind, stuck on a disk that does not answer.
struct RecordingFile::Shared {
    RecordingDisk disk;
    int fd = -1;
    std::string name;
    std::string shownPath;
    dev_t device = 0;
    ino_t inode = 0;
    std::thread writer;

    std::mutex mutex;
    std::condition_variable wake;     // the writer: lines queued, or the end
    std::condition_variable finished; // the end: the writer has done
    std::string queued;               // whole lines, each with its line end
    bool ending = false;
    bool writerDone = false;
    std::atomic<bool> failed{false};
    // The bytes of the whole lines the disk has taken (the writer's alone).
    std::int64_t whole = 0;
};

namespace {

using Shared = RecordingFile::Shared;

// What `mode` is, for a refusal: anything but a regular file.
const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return nullptr;
}

// The folder `name` lies in ("reg" for "reg/", as the system reads it).
std::string folderOf(const std::string& name) {
    const std::string folder = std::filesystem::path(name).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The first folder on the way to `name` that is something else, for ENOTDIR.
std::string firstNonFolder(const std::string& name) {
    std::string::size_type slash = name.find('/', 1);
    for (; slash != std::string::npos; slash = name.find('/', slash + 1)) {
        const std::string part = name.substr(0, slash);
        struct stat status {};
        if (::stat(part.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) return part;
    }
    return folderOf(name);
}

// The kernel's own file system that `folder` is on (/proc, /sys ...), or nothing.
const char* kernelFileSystem(const std::string& folder) {
    struct statfs system {};
    if (::statfs(folder.c_str(), &system) != 0) return nullptr;
    switch (static_cast<unsigned long>(system.f_type)) {
    case PROC_SUPER_MAGIC:
        return "proc";
    case SYSFS_MAGIC:
        return "sysfs";
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return "cgroup";
    case DEBUGFS_MAGIC:
        return "debugfs";
    case TRACEFS_MAGIC:
        return "tracefs";
    case SECURITYFS_MAGIC:
        return "securityfs";
    case DEVPTS_SUPER_MAGIC:
        return "devpts";
    default:
        return nullptr;
    }
}

// Why no file could be made in the folder of `name`, from open's errno.
std::string whyNoFile(const std::string& name, int error) {
    const std::string folder = script::printable(folderOf(name));
    if (error != ENOTDIR && error != ENAMETOOLONG)
        if (const char* system = kernelFileSystem(folderOf(name)))
            return "the folder " + folder + " is the kernel's (" + system + "), not for files";
    struct stat status {};
    switch (error) {
    case ENOENT:
        if (::stat(folderOf(name).c_str(), &status) == 0)
            return "the folder " + folder + " takes no new files";
        return "the folder " + folder + " does not exist";
    case ENOTDIR:
        return script::printable(firstNonFolder(name)) + " is not a folder";
    case EACCES:
    case EPERM:
        return "the folder " + folder + " cannot be written by this user (" + std::strerror(error) +
               ")";
    case EROFS:
        return "the folder " + folder + " is on a read-only file system";
    case ENAMETOOLONG:
        return "the name is too long for the system";
    default:
        return std::strerror(error);
    }
}

// The refusal of `name` as the program says it.
QString cannotRecord(const std::string& name, const std::string& why) {
    return QString::fromStdString("cannot record to " + script::printable(name) + ": " + why);
}

// A new file of nobody's in the folder of `name`, locked, to become `name`; -1 with errno.
int lockedNewFile(const std::string& name, std::string& made) {
    std::random_device entropy;
    const std::string folder = folderOf(name);
    for (int tries = 0; tries < 100; ++tries) {
        char letters[16];
        std::snprintf(letters, sizeof letters, "%08x", entropy());
        made = folder + "/.zeltor-" + letters;
        const int fd = ::open(
            made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        // A file system without locks (some network ones) still records; only the lock is lost.
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        return fd;
    }
    return -1;
}

// Whether the regular file `name` is free to be replaced: no recorder holds its lock. Holds it
// in `held` until the name is replaced, so no other recorder takes it meanwhile.
std::string lockToReplace(const std::string& name, int& held) {
    held = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (held < 0 && errno == EACCES)
        held = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (held < 0) return std::strerror(errno);
    struct stat status {};
    if (::fstat(held, &status) != 0 || !S_ISREG(status.st_mode)) return "it is no regular file";
    if (::flock(held, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return "another program is recording to it";
    return {};
}

// Gives the locked new file `made` the name `name`: only while the name is free, or with
// `replace` in place of what is there, in one step either way. 0, or errno. On a file system
// with neither such a rename nor hard links the file is made in place instead, and locked at
// once: `fd` is then that file's.
int place(const std::string& made, const std::string& name, bool replace, int& fd) {
    if (replace) {
        if (::rename(made.c_str(), name.c_str()) == 0) return 0;
        const int error = errno;
        ::unlink(made.c_str());
        return error;
    }
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    bool linked = false;
    if (error == EINVAL || error == ENOSYS) {
        linked = true;
        error = ::link(made.c_str(), name.c_str()) == 0 ? 0 : errno;
    }
    ::unlink(made.c_str());
    if (linked && (error == EPERM || error == EOPNOTSUPP || error == EMLINK)) {
        ::close(fd);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                    0666);
        if (fd < 0) return errno;
        ::flock(fd, LOCK_EX | LOCK_NB);
        return 0;
    }
    return error;
}

// What stands at `name` that will not do; empty when nothing is there, or a regular file that
// `replace` lets go.
std::string whatStands(const std::string& name, bool replace) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : whyNoFile(name, errno);
    if (const char* kind = kindOf(status.st_mode)) return kind;
    if (!replace) return "it exists (--force replaces it)";
    return {};
}

// Writes `batch` whole; false, with the recording ended, when the disk will not take it.
bool writeBatch(Shared& shared, const std::string& batch) {
    std::size_t done = 0;
    while (done < batch.size()) {
        const ssize_t wrote =
            shared.disk.write(shared.fd, batch.data() + done, batch.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
            continue;
        }
        // A write of nothing is as good as a full disk.
        const int error = wrote < 0 ? errno : ENOSPC;
        const std::size_t lineEnd = done == 0 ? std::string::npos : batch.rfind('\n', done - 1);
        if (lineEnd != std::string::npos) shared.whole += static_cast<std::int64_t>(lineEnd + 1);
        // Half a line would make the whole recording unreadable; a cut number would replay
        // another game. Freeing what the disk had taken cannot fail for want of space.
        const bool cut = ::ftruncate(shared.fd, static_cast<off_t>(shared.whole)) == 0;
        const int cutError = errno;
        shared.failed = true;
        std::fprintf(stderr, "zeltor: cannot write to %s: %s; the game goes on, unrecorded\n",
                     shared.shownPath.c_str(), std::strerror(error));
        if (!cut)
            std::fprintf(stderr, "zeltor: cannot cut %s back to its last whole line: %s\n",
                         shared.shownPath.c_str(), std::strerror(cutError));
        std::fflush(stderr);
        return false;
    }
    shared.whole += static_cast<std::int64_t>(batch.size());
    return true;
}

// The writer thread: takes what is queued, all at once, until the end or a failed write.
void writeAll(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return !shared->queued.empty() || shared->ending; });
        if (shared->queued.empty()) break;
        std::string batch;
        batch.swap(shared->queued);
        lock.unlock();
        const bool wrote = writeBatch(*shared, batch);
        lock.lock();
        if (!wrote) {
            shared->queued.clear();
            break;
        }
    }
    ::close(shared->fd);
    shared->writerDone = true;
    shared->finished.notify_all();
}

} // namespace

std::unique_ptr<RecordingFile> RecordingFile::open(const QString& path, bool replace,
                                                   QString& error, RecordingDisk disk) {
    const std::string name = QFile::encodeName(path).toStdString();
    const auto refuse = [&](const std::string& why) {
        error = cannotRecord(name, why);
        return nullptr;
    };
    if (const std::string stands = whatStands(name, replace); !stands.empty())
        return refuse(stands);
    int held = -1;
    struct stat status {};
    if (replace && ::lstat(name.c_str(), &status) == 0) {
        const std::string why = lockToReplace(name, held);
        if (!why.empty()) {
            if (held >= 0) ::close(held);
            return refuse(why);
        }
    }
    // The file is made under another name and locked before it takes its own, so that it is
    // never there unlocked (see place()).
    std::string made;
    int fd = lockedNewFile(name, made);
    if (fd < 0) {
        const int why = errno;
        if (held >= 0) ::close(held);
        return refuse(whyNoFile(name, why));
    }
    const int placeError = place(made, name, replace, fd);
    if (held >= 0) ::close(held);
    if (placeError != 0) {
        if (fd >= 0) ::close(fd);
        // Made by another program since it was looked at: say what it is.
        if (placeError == EEXIST) {
            const std::string stands = whatStands(name, replace);
            return refuse(stands.empty() ? std::strerror(placeError) : stands);
        }
        return refuse(whyNoFile(name, placeError));
    }

    auto shared = std::make_shared<Shared>();
    shared->disk = std::move(disk);
    shared->fd = fd;
    shared->name = name;
    shared->shownPath = script::printable(name);
    if (::fstat(fd, &status) == 0) {
        shared->device = status.st_dev;
        shared->inode = status.st_ino;
    }
    shared->writer = std::thread(writeAll, shared);
    return std::unique_ptr<RecordingFile>(new RecordingFile(std::move(shared)));
}

RecordingFile::RecordingFile(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

RecordingFile::~RecordingFile() {
    finish();
}

void RecordingFile::writeLine(const std::string& line) {
    Shared& shared = *shared_;
    if (shared.failed) return;
    const std::lock_guard lock(shared.mutex);
    if (shared.ending) return;
    if (shared.queued.size() + line.size() + 1 > shared.disk.queueBytes) {
        // The disk cannot keep up; waiting for it would hold up the game.
        shared.failed = true;
        std::fprintf(stderr,
                     "zeltor: cannot write to %s fast enough: the disk has fallen too far "
                     "behind; the recording ends at the last whole line the disk takes, the "
                     "game goes on, unrecorded\n",
                     shared.shownPath.c_str());
        std::fflush(stderr);
        return;
    }
    shared.queued += line;
    shared.queued += '\n';
    shared.wake.notify_one();
}

bool RecordingFile::failed() const {
    return shared_->failed;
}

void RecordingFile::finish() {
    if (finished_) return;
    finished_ = true;
    Shared& shared = *shared_;
    std::unique_lock lock(shared.mutex);
    shared.ending = true;
    shared.wake.notify_one();
    if (!shared.finished.wait_for(lock, shared.disk.endWait, [&] { return shared.writerDone; })) {
        std::fprintf(stderr,
                     "zeltor: the disk has not taken the end of %s in %lld ms; the recording "
                     "ends at the last whole line the disk took\n",
                     shared.shownPath.c_str(), static_cast<long long>(shared.disk.endWait.count()));
        std::fflush(stderr);
        lock.unlock();
        // It holds its share of the state: the program ends without it.
        shared.writer.detach();
        return;
    }
    lock.unlock();
    shared.writer.join();
}

void RecordingFile::discard() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->queued.clear();
    }
    finish();
    // Only the file this recorder made: another may have taken the name since.
    struct stat status {};
    if (::lstat(shared_->name.c_str(), &status) == 0 && status.st_dev == shared_->device &&
        status.st_ino == shared_->inode)
        ::unlink(shared_->name.c_str());
}

} // namespace zeltor
