// Zeltor: one window, frmZeltor, whose events drive the whole game. The program ends when the
// window closes. Options record the game, or show a recorded one (zeltor --help).
#include "qt/CommandLine.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace {

constexpr int kFileWillNotDo = 2;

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

} // namespace

int main(int argc, char** argv) {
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
        launch = zeltor::prepareLaunch(*commandLine.options);
        if (!launch) return kFileWillNotDo;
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
