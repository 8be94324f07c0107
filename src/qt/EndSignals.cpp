#include "qt/EndSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zeltor {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler's end of the pipe; the handler may do no more than write a byte to it.
int writeEnd = -1;

void onSignal(int signal) {
    const int savedErrno = errno;
    // The next one is not caught: if this one cannot end the program, that one does.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignal);
    struct sigaction caught {};
    caught.sa_handler = onSignal;
    caught.sa_flags = SA_RESTART;
    sigemptyset(&caught.sa_mask);
    // A signal ignored from the start stays ignored: nohup's SIGHUP, SIGINT for a job that a
    // script started in the background.
    for (const int signal : kEndSignals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &caught, nullptr);
        caught_[caughtCount_++] = signal;
    }
}

EndSignals::~EndSignals() {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int i = 0; i < caughtCount_; ++i)
        sigaction(caught_[i], &plain, nullptr);
    writeEnd = -1;
    for (const int fd : pipe_)
        if (fd >= 0) ::close(fd);
}

int EndSignals::exitStatusFor(int signal) {
    return signal == SIGINT ? 128 + SIGINT : 0;
}

void EndSignals::readSignal() {
    char number = 0;
    while (::read(pipe_[0], &number, 1) == 1)
        emit received(number);
}

} // namespace zeltor
