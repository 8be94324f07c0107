#include "qt/SteeringKeyGuard.h"

#include <QKeyEvent>

namespace zeltor {

namespace {

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

SteeringKeyGuard::SteeringKeyGuard(QObject* parent) : QObject(parent) {}

void SteeringKeyGuard::watch(QObject* control) {
    control->installEventFilter(this);
}

bool SteeringKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (isArrow(key.key())) {
            // Taken here, so it does not travel on to the window either.
            key.accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zeltor
