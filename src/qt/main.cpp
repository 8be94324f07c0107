// Zeltor: one window, frmZeltor, whose events drive the whole game. The program ends when the
// window closes. Options record the game, or show a recorded one (zeltor --help).
#include "qt/CommandLine.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

#include <csignal>
#include <cstring>

namespace {

void nameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("zeltor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELTOR_VERSION));
}

// Whether the arguments ask for the help or the version, which need no display.
bool asksForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

// Each frame sends the X server a few small rectangles: through the connection that is cheaper
// than a shared-memory image, which costs a round trip to the server for every paint. Only a
// default: whatever the user has set QT_XCB_NO_MITSHM to stands.
void preferPlainImageTransfers() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit (ulimit -f) makes a write of the recording fail with its reason, like a
    // full disk, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    if (asksForText(argc, argv)) {
        // Answered without a window system: `zeltor --help` works on a text console too.
        const QCoreApplication console(argc, argv);
        nameTheProgram();
        const zeltor::CommandLine commandLine =
            zeltor::readCommandLine(QCoreApplication::arguments());
        if (!commandLine.options) return commandLine.exitStatus;
        // The option was a file name (`--record -h`): on to the game.
    }
    preferPlainImageTransfers();
    QApplication app(argc, argv);
    nameTheProgram();
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELTOR_APP_ID));
    // Qt has taken its own options (-platform ...) out of the arguments by now.
    const zeltor::CommandLine commandLine = zeltor::readCommandLine(QCoreApplication::arguments());
    if (!commandLine.options) return commandLine.exitStatus;
    return zeltor::runZeltor(zeltor::SpritePictures::kBuiltInFolder, *commandLine.options);
}
