#include "qt/EndSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zeltor {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe from the handler to the event loop; the handler may do no more than note the signal
// and write a byte to it.
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t firstSignal = 0;
bool catching = false;
int caught[3] = {};
int caughtCount = 0;

void onSignal(int signal) {
    const int savedErrno = errno;
    // The next one is not caught: if this one cannot end the program, that one does.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    if (firstSignal == 0) firstSignal = signal;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}

} // namespace

void EndSignals::catchFromNowOn() {
    if (catching) return;
    catching = true;
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) pipeEnds[0] = pipeEnds[1] = -1;
    struct sigaction handler {};
    handler.sa_handler = onSignal;
    handler.sa_flags = SA_RESTART;
    sigemptyset(&handler.sa_mask);
    // A signal ignored from the start stays ignored: nohup's SIGHUP, SIGINT for a job that a
    // script started in the background.
    for (const int signal : kEndSignals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &handler, nullptr);
        caught[caughtCount++] = signal;
    }
}

int EndSignals::pending() {
    return firstSignal;
}

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    catchFromNowOn();
    if (pipeEnds[0] < 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignal);
}

EndSignals::~EndSignals() {
    // With the window gone, a signal ends the program at once.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int i = 0; i < caughtCount; ++i)
        sigaction(caught[i], &plain, nullptr);
}

int EndSignals::exitStatusFor(int signal) {
    return signal == SIGINT ? 128 + SIGINT : 0;
}

void EndSignals::readSignal() {
    char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        emit received(number);
}

} // namespace zeltor
