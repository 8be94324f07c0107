#include "qt/KeyPreview.h"

#include "qt/VirtualKeyMap.h"

#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace zeltor {

KeyPreview::KeyPreview(QObject* parent) : QObject(parent) {}

void KeyPreview::watch(QWindow* window) {
    window->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        pressed(static_cast<const QKeyEvent&>(*event));
        break;
    case QEvent::KeyRelease:
        released(static_cast<const QKeyEvent&>(*event));
        break;
    case QEvent::FocusOut:
        releaseHeldKeys();
        break;
    default:
        break;
    }
    // Never withheld: the focused control gets every key too, so Tab still moves the focus.
    return QObject::eventFilter(watched, event);
}

void KeyPreview::pressed(const QKeyEvent& event) {
    const auto code =
        VirtualKeyMap::virtualKey(event.key(), event.modifiers(), event.nativeScanCode());
    if (!code) return;
    if (std::find(held_.begin(), held_.end(), *code) == held_.end()) held_.push_back(*code);
    emit keyDown(*code);
}

void KeyPreview::released(const QKeyEvent& event) {
    // X11 reports auto-repeat as a release and a press, both flagged; the key is still down.
    if (event.isAutoRepeat()) return;
    const auto code =
        VirtualKeyMap::virtualKey(event.key(), event.modifiers(), event.nativeScanCode());
    if (!code) return;
    held_.erase(std::remove(held_.begin(), held_.end(), *code), held_.end());
    emit keyUp(*code);
}

void KeyPreview::releaseHeldKeys() {
    const std::vector<std::int16_t> held = std::exchange(held_, {});
    for (const std::int16_t code : held)
        emit keyUp(code);
}

} // namespace zeltor
