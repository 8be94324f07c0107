// Zeltor: one window, frmZeltor, whose events drive the whole game. The program ends when the
// window closes. Options record the game, or show a recorded one (zeltor --help).
#include "qt/CommandLine.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <variant>

namespace {

void nameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("zeltor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELTOR_VERSION));
}

// Each frame sends the X server a few small rectangles: through the connection that is cheaper
// than a shared-memory image, which costs a round trip to the server for every paint. Only a
// default: whatever the user has set QT_XCB_NO_MITSHM to stands.
void preferPlainImageTransfers() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

// A standard stream that is closed keeps its number taken, by /dev/null opened the wrong way
// round: otherwise the next file the program opens gets it (Qt's event descriptor, say) and a
// dump meant for standard output lands there. Writing to it fails as writing to a closed one
// does, with EBADF.
void holdClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
}

// The window's backing store, a few hundred kB to a few MB, is made afresh at each resize. By
// default glibc raises its threshold for mapping a block of its own to the size of the largest
// block freed, so every later backing store comes from the heap, which keeps what they leave
// behind: a soak of random resizes held 0.9 MB more after ten minutes, none of it in use. At a
// fixed threshold each such block goes back to the system when freed; the play costs the same.
void returnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace

int main(int argc, char** argv) {
    holdClosedStandardStreams();
    returnLargeBlocksToTheSystem();
    // A file size limit (ulimit -f) makes a write of the recording fail with its reason, like a
    // full disk, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader of --replay's dumps that went away is a failed write, told as such, not a
    // silent death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    std::optional<zeltor::Launch> launch;
    {
        // Everything the command line asks is settled before anything needs a display: the
        // help and the version on a text console too, and a wrong option or a file that will
        // not do named without one. Qt reads its own options only once it connects to the
        // display, so they are left out here.
        const QCoreApplication console(argc, argv);
        nameTheProgram();
        const zeltor::CommandLine commandLine =
            zeltor::readCommandLine(zeltor::withoutQtOptions(QCoreApplication::arguments()));
        if (!commandLine.options) return commandLine.exitStatus;
        std::variant<zeltor::Launch, int> prepared = zeltor::prepareLaunch(*commandLine.options);
        if (const int* refused = std::get_if<int>(&prepared)) return *refused;
        launch = std::move(std::get<zeltor::Launch>(prepared));
    }
    preferPlainImageTransfers();
    QApplication app(argc, argv);
    nameTheProgram();
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELTOR_APP_ID));
    // Qt has taken its own options out of the arguments by now: what is left must read as it
    // did without them.
    const zeltor::CommandLine commandLine = zeltor::readCommandLine(QCoreApplication::arguments());
    if (!commandLine.options) return commandLine.exitStatus;
    return zeltor::runZeltor(zeltor::SpritePictures::kBuiltInFolder, std::move(*launch));
}
