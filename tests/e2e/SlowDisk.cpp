// A stand-in for a slow disk, loaded into the game with LD_PRELOAD by slow_disk.sh: every write
// to a file whose name ends in .zsim takes ZELTOR_SLOW_DISK_MS milliseconds more, as on a
// network mount or a failing drive. Everything else is written as usual.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool isRecording(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    char link[64];
    char name[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, name, sizeof name - 1);
    if (length < 5) return false;
    name[length] = '\0';
    return std::strcmp(name + length - 5, ".zsim") == 0;
}

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    static const long delay = [] {
        const char* ms = std::getenv("ZELTOR_SLOW_DISK_MS");
        return ms ? std::atol(ms) : 0L;
    }();
    if (delay > 0 && isRecording(fd)) {
        const int saved = errno;
        timespec pause{delay / 1000, (delay % 1000) * 1'000'000};
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
        errno = saved;
    }
    return ::syscall(SYS_write, fd, bytes, size);
}
