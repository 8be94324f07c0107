/*
 * Turns the watched window's key events into replay actions: a fixed table picks the action, the
 * owner's callback decides at each event whether it applies, and other events pass on.
 */
#include "qt/ReplayKeys.h"

#include <QKeyEvent>
#include <QWindow>

#include <optional>
#include <utility>

namespace zeltor {

namespace {

std::optional<ReplayKeys::Action> actionOf(int key) {
    using Action = ReplayKeys::Action;
    switch (key) {
    case Qt::Key_Space:
        return Action::Pause;
    case Qt::Key_Left:
        return Action::Back;
    case Qt::Key_Right:
        return Action::On;
    // On a US layout these two share a key, so Shift makes no difference.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return Action::Faster;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return Action::Slower;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return Action::Step;
    default:
        return std::nullopt;
    }
}

} // namespace

ReplayKeys::ReplayKeys(Active active, Act act, QObject* parent)
    : QObject(parent), active_(std::move(active)), act_(std::move(act)) {}

void ReplayKeys::watch(QWindow* window) {
    // Qt runs the filter installed last first, so a filter added after this call sees the keys
    // earlier.
    window->installEventFilter(this);
}

bool ReplayKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease) return QObject::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const auto action = actionOf(key.key());
    if (!action || !active_()) return QObject::eventFilter(watched, event);
    const bool repeats = *action != Action::Pause && *action != Action::Step;
    // Holding Space gives one Pause, holding Right an On per repeat; the ignored repeats are still
    // taken below.
    if (press && (!key.isAutoRepeat() || repeats)) act_(*action);
    return true;
}

} // namespace zeltor
