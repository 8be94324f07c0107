// zeltor-keyprobe WINDOW X Y [PRESSES] [SEED]: the time from a key press to the first pixels on
// screen that answer it, for bench/latency.sh. WINDOW (a number, 0x... or decimal) shows a
// 41 x 51 sprite at X, Y of its client area that moves left or right while an arrow key is held:
// Zeltor's ship in a running game, or zeltor-floor --keys. The probe takes that sprite's
// pixels as its picture, then PRESSES times (300 unless given):
//   - finds the sprite on its row, pressing S first when it is not there (a crash or a lost
//     game; S starts the next one), and before the first press and after each lost one;
//   - waits 30 ms and a random time, uniform over four periods of 15.625 ms, so that the press
//     falls at an even spread of phases of the program's tick;
//   - presses the arrow key towards the middle of the row through the X server's test
//     extension and notes the instant;
//   - takes the window's damage (the DAMAGE extension, a report for each drawing); at the first
//     reports near the sprite after which it stands whole at another place of its row, notes
//     the instant they came in; then lets the key go.
// Each press is a line on standard output, the monotonic clock in nanoseconds:
//   press key=left from_x=210 to_x=197 pressed_ns=... shown_ns=... latency_ms=3.412
//   lost key=right pressed_ns=...          (no move within 250 ms: a crash came between)
// and at the end one line: presses=300 lost=2 restarts=1. A measurement, not part of the game.
// With ZELTOR_PROBE_PAD=PATH the presses come from a virtual pad instead: the arrows as the d-pad's
// hat and S as Start, written as evdev records to PATH (a FIFO whose reading end Zeltor has as
// ZELTOR_PAD_FD); the damage is taken the same way.
#include "XcbKeys.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int kSpriteW = 41;
constexpr int kSpriteH = 51;
constexpr std::int64_t kPeriodNs = 15'625'000;
constexpr std::int64_t kGiveUpNs = 250'000'000;
// How far one step of the sprite may go, in pixels, and a little more: damage reports this
// near the sprite's place on its row may show it moved.
constexpr int kReach = 20;

std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

template <typename T> using Reply = std::unique_ptr<T, bench::FreeReply>;

class Probe {
public:
    Probe(xcb_connection_t* connection, xcb_window_t window, int x, int y)
        : connection_(connection), window_(window), x_(x), row_(y) {}

    // The keys from now on as a virtual pad's moves, written to `fd`.
    void usePad(int fd) { pad_ = fd; }

    bool setUp() {
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
        if (!geometry) return fail("no such window");
        width_ = geometry->width;
        if (row_ < 0 || row_ + kSpriteH > geometry->height || x_ < 0 || x_ + kSpriteW > width_)
            return fail("the sprite lies outside the window");

        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present) return fail("no DAMAGE extension");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        if (!version) return fail("DAMAGE does not answer");
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
        if (!test || !test->present) return fail("no XTEST extension");

        left_ = bench::keycodeOf(connection_, bench::kLeft);
        right_ = bench::keycodeOf(connection_, bench::kRight);
        start_ = bench::keycodeOf(connection_, bench::kLowerS);
        if (!left_ || !right_ || !start_) return fail("no key code for Left, Right or S");

        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        const std::vector<std::uint32_t> band = row();
        if (band.empty()) return fail("cannot read the window's pixels");
        picture_.resize(kSpriteW * kSpriteH);
        for (int y = 0; y < kSpriteH; ++y)
            for (int x = 0; x < kSpriteW; ++x)
                picture_[static_cast<std::size_t>(y * kSpriteW + x)] =
                    band[static_cast<std::size_t>(y * width_ + x_ + x)];

        const xcb_damage_damage_t damageId = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damageId, window_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
        return true;
    }

    // One press; false when the window has gone.
    bool press(std::mt19937_64& random) {
        if (!find()) return false;
        const bool toLeft = x_ + kSpriteW / 2 > width_ / 2;
        const xcb_keycode_t key = toLeft ? left_ : right_;
        const char* name = toLeft ? "left" : "right";
        const int from = x_;

        std::uniform_int_distribution<std::int64_t> spread(0, 4 * kPeriodNs - 1);
        if (!drain(nowNs() + 30'000'000 + spread(random))) return false;
        const std::int64_t pressed = nowNs();
        send(key, true);
        const std::optional<std::int64_t> shown = awaitMove(pressed + kGiveUpNs);
        send(key, false);
        if (xcb_connection_has_error(connection_) != 0) return false;
        if (shown) {
            ++measured_;
            std::printf("press key=%s from_x=%d to_x=%d pressed_ns=%" PRId64 " shown_ns=%" PRId64
                        " latency_ms=%.3f\n",
                        name, from, x_, pressed, *shown,
                        static_cast<double>(*shown - pressed) / 1e6);
        } else {
            ++lost_;
            // The sprite stood still: no game runs, or a crash holds it.
            startAgain_ = true;
            std::printf("lost key=%s pressed_ns=%" PRId64 "\n", name, pressed);
        }
        std::fflush(stdout);
        return true;
    }

    int measured() const { return measured_; }
    int lost() const { return lost_; }
    int restarts() const { return restarts_; }

private:
    bool fail(const char* why) {
        std::fprintf(stderr, "zeltor-keyprobe: %s\n", why);
        return false;
    }

    // The sprite's row of the window, width x 51 pixels without the unused byte; empty when
    // the window has gone.
    std::vector<std::uint32_t> row() {
        Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0,
                                              static_cast<std::int16_t>(row_),
                                              static_cast<std::uint16_t>(width_), kSpriteH, ~0u),
                                nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < width_ * kSpriteH * 4) return {};
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_ * kSpriteH));
        std::memcpy(pixels.data(), xcb_get_image_data(image.get()), pixels.size() * 4);
        for (std::uint32_t& pixel : pixels)
            pixel &= 0x00ffffff;
        return pixels;
    }

    bool standsAt(const std::vector<std::uint32_t>& band, int x) const {
        for (int y = 0; y < kSpriteH; ++y)
            if (std::memcmp(&band[static_cast<std::size_t>(y * width_ + x)],
                            &picture_[static_cast<std::size_t>(y * kSpriteW)], kSpriteW * 4) != 0)
                return false;
        return true;
    }

    // Where on its row the sprite stands whole, within [from, to], or nothing.
    std::optional<int> locate(const std::vector<std::uint32_t>& band, int from, int to) const {
        if (band.empty()) return std::nullopt;
        for (int x = std::max(0, from); x <= std::min(width_ - kSpriteW, to); ++x)
            if (standsAt(band, x)) return x;
        return std::nullopt;
    }

    // The sprite's place now; when it is not on its row, S and a wait, up to a minute.
    bool find() {
        for (int attempt = 0; attempt < 60; ++attempt) {
            if (!startAgain_)
                if (const std::optional<int> x = locate(row(), 0, width_)) {
                    x_ = *x;
                    return true;
                }
            if (xcb_connection_has_error(connection_) != 0) return false;
            startAgain_ = false;
            ++restarts_;
            send(start_, true);
            send(start_, false);
            if (!drain(nowNs() + 1'000'000'000)) return false;
        }
        return fail("the sprite did not come back");
    }

    // Presses or lets go of one of the three keys: through XTEST, or as the virtual pad's move.
    void send(xcb_keycode_t key, bool down) {
        if (pad_ < 0) {
            xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key,
                                XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(connection_);
            return;
        }
        std::array<input_event, 2> records{};
        if (key == start_) {
            records[0].type = EV_KEY;
            records[0].code = BTN_START;
            records[0].value = down ? 1 : 0;
        } else {
            records[0].type = EV_ABS;
            records[0].code = ABS_HAT0X;
            records[0].value = down ? (key == left_ ? -1 : 1) : 0;
        }
        records[1].type = EV_SYN;
        records[1].code = SYN_REPORT;
        if (write(pad_, records.data(), sizeof records) != sizeof records)
            std::fprintf(stderr, "zeltor-keyprobe: the pad's FIFO is shut\n");
    }

    // Waits until `until`, dropping every event; false when the connection has gone.
    bool drain(std::int64_t until) {
        for (;;) {
            while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
            }
            if (xcb_connection_has_error(connection_) != 0) return false;
            const std::int64_t left = until - nowNs();
            if (left <= 0) return true;
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            const int ms = static_cast<int>((left + 999'999) / 1'000'000);
            if (poll(&wait, 1, ms) < 0 && errno != EINTR) return false;
        }
    }

    // The instant of the first damage report that came with the sprite at a new place.
    std::optional<std::int64_t> awaitMove(std::int64_t until) {
        for (;;) {
            const std::int64_t left = until - nowNs();
            if (left <= 0) return std::nullopt;
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            const int ms = static_cast<int>((left + 999'999) / 1'000'000);
            if (poll(&wait, 1, ms) < 0 && errno != EINTR) return std::nullopt;
            // Every report read now came in by this instant.
            const std::int64_t came = nowNs();
            bool near = false;
            while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
                if ((event->response_type & 0x7f) != damageEvent_) continue;
                const auto* damage =
                    reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
                const xcb_rectangle_t& area = damage->area;
                near =
                    near || (area.y < row_ + kSpriteH && area.y + area.height > row_ &&
                             area.x < x_ + kSpriteW + kReach && area.x + area.width > x_ - kReach);
            }
            if (xcb_connection_has_error(connection_) != 0) return std::nullopt;
            if (!near) continue;
            const std::vector<std::uint32_t> band = row();
            if (standsAt(band, x_)) continue;
            // Anywhere on the row: a probe held up for a tick or more finds it a step further.
            if (const std::optional<int> x = locate(band, 0, width_)) {
                x_ = *x;
                return came;
            }
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    int x_;
    int row_;
    int width_ = 0;
    std::uint8_t damageEvent_ = 0;
    xcb_keycode_t left_ = 0;
    xcb_keycode_t right_ = 0;
    xcb_keycode_t start_ = 0;
    // The virtual pad's writing end, or -1 for the keyboard.
    int pad_ = -1;
    std::vector<std::uint32_t> picture_;
    int measured_ = 0;
    int lost_ = 0;
    int restarts_ = 0;
    // The first press, and each after a lost one, presses S first.
    bool startAgain_ = true;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: zeltor-keyprobe WINDOW X Y [PRESSES] [SEED]\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const int presses = argc > 4 ? std::atoi(argv[4]) : 300;
    std::mt19937_64 random(argc > 5 ? std::strtoull(argv[5], nullptr, 10) : std::random_device{}());
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "zeltor-keyprobe: no X server\n");
        return 2;
    }
    Probe probe(connection, window, x, y);
    if (const char* pad = std::getenv("ZELTOR_PROBE_PAD"); pad && *pad) {
        const int fd = ::open(pad, O_WRONLY | O_CLOEXEC);
        probe.usePad(fd);
        if (fd < 0) {
            std::fprintf(stderr, "zeltor-keyprobe: cannot open %s: %s\n", pad,
                         std::strerror(errno));
            return 2;
        }
    }
    if (!probe.setUp()) return 1;
    while (probe.measured() < presses && probe.lost() < presses)
        if (!probe.press(random)) break;
    std::printf("presses=%d lost=%d restarts=%d\n", probe.measured(), probe.lost(),
                probe.restarts());
    xcb_disconnect(connection);
    return probe.measured() == presses ? 0 : 1;
}
