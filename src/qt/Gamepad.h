#pragma once

#include "platform/PadLayouts.h"

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <cstdint>
#include <vector>

namespace zeltor {

// One gamepad, read as the stream of Linux input events its descriptor gives (an evdev device,
// or any stream of the same records: a pipe stands in for a pad in the tests), and turned into
// the keys the keyboard gives for the same moves: the d-pad and the left stick hold the arrows
// (two at once on a diagonal), the fire button holds the space bar, Start holds S. It wakes only
// when the pad has something to say. When the stream ends (the pad is unplugged) every key it
// still holds gets its key-up, as the keyboard's do when the window loses them.
class Gamepad : public QObject {
    Q_OBJECT

public:
    // An axis's range, as the device reports it.
    struct Range {
        int minimum;
        int maximum;
    };

    // Takes `fd` over, which is read without blocking. `stick` is the range of both of the left
    // stick's axes.
    Gamepad(int fd, PadLayout layout, Range stick, QObject* parent = nullptr);
    ~Gamepad() override;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // The event records the descriptor has ready, as they came. For tests: the reader calls it
    // whenever the descriptor becomes readable.
    void readReady();

    // Releases every key the pad holds. The reader calls it as the stream ends.
    void releaseAll();

    // The keys the pad holds now, in the order it pressed them.
    const std::vector<std::int16_t>& held() const { return held_; }

signals:
    void keyDown(std::int16_t keyCode);
    void keyUp(std::int16_t keyCode);
    // The stream has ended or failed: the pad is gone, with every key released.
    void unplugged();

private:
    void event(std::uint16_t type, std::uint16_t code, std::int32_t value);
    // A stick axis's place as -1, 0 or 1, outside the dead zone round its middle.
    int stickDirection(std::int32_t value) const;
    void hold(std::int16_t keyCode, bool down);
    // Each arrow is held while any of the d-pad, the hat and the stick points its way.
    void steer();

    int fd_;
    PadLayout layout_;
    Range stick_;
    QSocketNotifier notifier_;
    // A record cut short by a read, kept for the next one.
    std::vector<char> partial_;
    // The d-pad's buttons as left, up, right, down; the hat's and the stick's x and y as -1..1.
    std::array<bool, 4> dpad_{};
    std::array<int, 2> hat_{};
    std::array<int, 2> stickAt_{};
    // After the kernel dropped records, none count until the next report: the state is unknown.
    bool dropping_ = false;
    std::vector<std::int16_t> held_;
};

} // namespace zeltor
