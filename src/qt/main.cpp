// Zeltor: one window, frmZeltor, whose events drive the whole game. The program ends when the
// window closes.
#include "qt/SpritePictures.h"
#include "qt/ZeltorProgram.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELTOR_APP_ID));
    return zeltor::runZeltor(zeltor::SpritePictures::kBuiltInFolder);
}
