#pragma once

#include "qt/Gamepad.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zeltor {

// Every gamepad on the machine while the program runs: the event devices of /dev/input that
// report a joystick's or a gamepad's buttons, those there at the start and each one plugged in
// or pulled out later, as inotify tells of the folder's nodes (a new node is tried again when
// udev opens it to the user, which inotify reports as a change of its attributes). The keys of
// all of them come out of keyDown and keyUp. Nothing here wakes the program unless a device
// comes, goes or speaks: no pad, no wake.
class Gamepads : public QObject {
    Q_OBJECT

public:
    // With `watch` false the machine's devices are left alone: only attach() adds pads. With it
    // true, the pads there are opened and the folder watched once the event loop runs.
    explicit Gamepads(bool watch = true, QObject* parent = nullptr);
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // A pad read from `fd`, which it takes over: an evdev device's, or any stream of its event
    // records. `name` tells which device it is when it goes.
    Gamepad& attach(int fd, PadLayout layout, Gamepad::Range stick, const QString& name = {});

    // Opens the evdev device at `path` as a pad, its layout and the stick's range as the kernel
    // reports them. Whether it is one now (a keyboard or a mouse is not).
    bool open(const QString& path);

    std::size_t count() const { return pads_.size(); }

signals:
    void keyDown(std::int16_t keyCode);
    void keyUp(std::int16_t keyCode);

private:
    void startWatching();
    void watchReady();
    void watchFolder();
    void remove(const QString& name);

    struct Attached {
        QString name;
        std::unique_ptr<Gamepad> pad;
    };
    std::vector<Attached> pads_;
    // inotify's descriptor, and its watch of /dev/input (or of /dev, until /dev/input appears).
    int inotify_ = -1;
    int watch_ = -1;
    bool watchingInput_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zeltor
