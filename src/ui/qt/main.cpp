// Zeltor: one window, frmZeltor, whose events drive the whole game. The program ends when the
// window closes.
#include "ui/qt/ZeltorWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zeltor::ZeltorWindow window;
    window.show();
    return app.exec();
}
