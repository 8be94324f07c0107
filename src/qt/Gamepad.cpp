/*
 * Turns the input records of a game pad into presses and releases of key codes. The notifier calls
 * readReady when bytes arrive; it cuts them into whole records for event, which updates the state
 * of the direction pad, hat and stick. From these three steer works out the four arrows, and hold
 * emits a signal only where held_ changes. When the stream ends or fails, the held keys are
 * released before unplugged is emitted.
 */
#include "qt/Gamepad.h"

#include "platform/KeyCodes.h"

#include <linux/input.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace zeltor {

namespace {

// Half the stick's travel either side of its middle counts as no direction: worn sticks rest
// off-centre, and a thumb moving along one axis wanders on the other.
constexpr double kDeadZone = 0.5;

// The same order as dpad_ and as wanted in steer, which share its indices.
constexpr std::array<std::int16_t, 4> kArrows{vbKeyLeft, vbKeyUp, vbKeyRight, vbKeyDown};

} // namespace

// Takes ownership of fd, which the destructor closes.
Gamepad::Gamepad(int fd, PadLayout layout, Range stick, QObject* parent)
    : QObject(parent), fd_(fd), layout_(layout), stick_(stick),
      notifier_(fd, QSocketNotifier::Read) {
    // readReady reads until nothing is left; on a blocking descriptor its last read would stall
    // the event loop.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    connect(&notifier_, &QSocketNotifier::activated, this, &Gamepad::readReady);
}

Gamepad::~Gamepad() {
    // The notifier outlives this body, so it stops watching before the descriptor's number is free
    // for reuse.
    notifier_.setEnabled(false);
    ::close(fd_);
}

void Gamepad::readReady() {
    std::array<char, 64 * sizeof(input_event)> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (got <= 0) {
            // The end of the stream, or ENODEV from a pad pulled out.
            notifier_.setEnabled(false);
            releaseAll();
            emit unplugged();
            return;
        }
        // A read may end inside a record: with records of 24 bytes, 60 bytes give two, and the
        // last 12 wait here for the next read.
        partial_.insert(partial_.end(), buffer.data(), buffer.data() + got);
        std::size_t at = 0;
        for (; at + sizeof(input_event) <= partial_.size(); at += sizeof(input_event)) {
            input_event record{};
            std::memcpy(&record, partial_.data() + at, sizeof record);
            event(record.type, record.code, record.value);
        }
        partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void Gamepad::event(std::uint16_t type, std::uint16_t code, std::int32_t value) {
    if (type == pad::kEvSyn) {
        // The kernel lost events, so the known state is void; what follows is skipped up to the
        // next report.
        if (code == pad::kSynDropped) {
            dropping_ = true;
            dpad_ = {};
            hat_ = {};
            stickAt_ = {};
            releaseAll();
        } else if (code == pad::kSynReport) {
            dropping_ = false;
        }
        return;
    }
    if (dropping_) return;
    if (type == pad::kEvKey) {
        // 2 is the kernel's auto-repeat: the key is still down.
        if (value == 2) return;
        const bool down = value != 0;
        if (code == layout_.fire) hold(vbKeySpace, down);
        if (code == layout_.start) hold(vbKeyS, down);
        if (code >= pad::kBtnDpadUp && code <= pad::kBtnDpadRight) {
            // up, down, left, right in the codes; left, up, right, down in dpad_.
            constexpr std::array<std::size_t, 4> slot{1, 3, 0, 2};
            dpad_[slot[code - pad::kBtnDpadUp]] = down;
            steer();
        }
    } else if (type == pad::kEvAbs) {
        if (code == pad::kAbsX || code == pad::kAbsY) {
            stickAt_[code - pad::kAbsX] = stickDirection(value);
            steer();
        } else if (code == pad::kAbsHat0X || code == pad::kAbsHat0Y) {
            hat_[code - pad::kAbsHat0X] = std::clamp(value, -1, 1);
            steer();
        }
    }
}

// For a range of 0 to 255 the middle and the half are both 127.5: 63 gives -1, 64 to 191 give 0,
// 192 gives 1. An empty range gives 0.
int Gamepad::stickDirection(std::int32_t value) const {
    const double middle = (static_cast<double>(stick_.minimum) + stick_.maximum) / 2;
    const double half = (static_cast<double>(stick_.maximum) - stick_.minimum) / 2;
    if (half <= 0) return 0;
    const double at = (value - middle) / half;
    return at <= -kDeadZone ? -1 : at >= kDeadZone ? 1 : 0;
}

// On each axis the hat overrides the stick unless centred; the direction pad's buttons add to
// either.
void Gamepad::steer() {
    const int x = hat_[0] ? hat_[0] : stickAt_[0];
    const int y = hat_[1] ? hat_[1] : stickAt_[1];
    const std::array<bool, 4> wanted{dpad_[0] || x < 0, dpad_[1] || y < 0, dpad_[2] || x > 0,
                                     dpad_[3] || y > 0};
    // Releases first, so that a turn from left to right never holds both for a moment.
    for (std::size_t i = 0; i < kArrows.size(); ++i)
        if (!wanted[i]) hold(kArrows[i], false);
    for (std::size_t i = 0; i < kArrows.size(); ++i)
        if (wanted[i]) hold(kArrows[i], true);
}

void Gamepad::hold(std::int16_t keyCode, bool down) {
    const auto found = std::find(held_.begin(), held_.end(), keyCode);
    // Already in the wanted state, so steer may ask for all four arrows each time.
    if (down == (found != held_.end())) return;
    if (down) {
        held_.push_back(keyCode);
        emit keyDown(keyCode);
    } else {
        held_.erase(found);
        emit keyUp(keyCode);
    }
}

void Gamepad::releaseAll() {
    // Emptied before the signals go out, so a slot that calls back finds nothing held and cannot
    // disturb the loop.
    const std::vector<std::int16_t> held = std::exchange(held_, {});
    for (const std::int16_t code : held)
        emit keyUp(code);
}

} // namespace zeltor
