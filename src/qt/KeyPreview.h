#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

class QKeyEvent;
class QWindow;

namespace zeltor {

// The window's key preview: watches the top-level window, so it sees every key once before
// the focused control does, whichever control that is, and passes the key on untouched.
//
// A held key gives repeated key-downs and one key-up at its real release: the releases that
// auto-repeat inserts are dropped. When the window loses the keyboard, the keys still held get
// their key-ups, since their real releases will go to another window.
class KeyPreview : public QObject {
    Q_OBJECT

public:
    explicit KeyPreview(QObject* parent = nullptr);

    void watch(QWindow* window);

signals:
    // The rules read no modifier: a key is its virtual-key code alone.
    void keyDown(std::int16_t keyCode);
    void keyUp(std::int16_t keyCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressed(const QKeyEvent& event);
    void released(const QKeyEvent& event);
    void releaseHeldKeys();

    std::vector<std::int16_t> held_;
};

} // namespace zeltor
