// Zeltor: one window, frmZeltor, whose events drive the whole game. The program ends when the
// window closes. Options record the game, or show a recorded one (zeltor --help).
#include "qt/CommandLine.h"
#include "qt/SpritePictures.h"
#include "qt/ZeltorProgram.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeltor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELTOR_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELTOR_APP_ID));
    // Qt has taken its own options (-platform ...) out of the arguments by now.
    const zeltor::CommandLine commandLine = zeltor::readCommandLine(QCoreApplication::arguments());
    if (!commandLine.options) return commandLine.exitStatus;
    return zeltor::runZeltor(zeltor::SpritePictures::kBuiltInFolder, *commandLine.options);
}
