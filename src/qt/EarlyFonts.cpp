#include "qt/EarlyFonts.h"

#include <csignal>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace zeltor {

namespace {

using Start = int (*)();

void* run(void* start) {
    reinterpret_cast<Start>(start)();
    return nullptr;
}

// As large as a thread's default; only the pages it touches take memory.
constexpr std::size_t kStackSize = std::size_t{8} << 20;

} // namespace

EarlyFonts::EarlyFonts() {
    // FcInit of the fontconfig that Qt's font database brought in, if it did; not linked here.
    void* const start = dlsym(RTLD_DEFAULT, "FcInit");
    if (!start) return;
    // A stack of the program's own, unmapped once the thread is over: a thread's stack that
    // the C library allocates stays in its cache, and what fontconfig touched of it would stay
    // resident as long as the program runs. Its lowest page is a guard.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* const stack = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return;
    mprotect(stack, page, PROT_NONE);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, kStackSize);
    // The signals stay the main thread's, which the program's handlers are set up for.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    running_ = pthread_create(&thread_, &attributes, run, start) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
    if (!running_) {
        // No thread: Qt starts fontconfig itself when it needs it, as it would have.
        munmap(stack, kStackSize);
        return;
    }
    stack_ = stack;
    stackSize_ = kStackSize;
}

EarlyFonts::~EarlyFonts() {
    wait();
}

void EarlyFonts::wait() {
    if (!running_) return;
    pthread_join(thread_, nullptr);
    running_ = false;
    munmap(stack_, stackSize_);
    stack_ = nullptr;
#ifdef __GLIBC__
    // What the thread's parsing left free in its own heap, given back.
    malloc_trim(0);
#endif
}

} // namespace zeltor
