// zeltor-floor [--keys]: the least a program can do to show what Zeltor's play field shows, for
// bench/peers.sh and bench/latency.sh to measure the game against. Plain xcb, one thread, no
// toolkit: a 405 x 405 window with a star picture and one 41 x 51 sprite at the ship's row that
// moves one step of 13 pixels per tick, 64 ticks a second on a 15.625 ms grid (a timerfd).
// The frame takes the road Qt's backing store takes without shared memory: the picture is
// composed in the program's own memory, the sprite's old and new rectangles are each sent with
// PutImage into a pixmap of the X server, and each is copied from there to the window with
// CopyArea. By default the sprite runs to and fro along the row; with --keys it stands, and
// moves left or right on each tick while the arrow key is held, as Zeltor's ship does, and
// tells on standard output when its first tick is due, on the system's monotonic clock, so that
// another process can tell when every tick comes:
//   grid due_ns=81234567890123
// A measurement, not part of the game.
#include "XcbKeys.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kField = 405;
constexpr int kSpriteW = 41;
constexpr int kSpriteH = 51;
constexpr int kStep = 13;
constexpr long kPeriodNs = 15'625'000;
// The ship's place at the start of a game, in the play field's pixels.
constexpr int kStartX = 192;
constexpr int kRow = 336;
constexpr std::uint32_t kSpriteColour = 0x00ff00ff;
// PutImage in strips of this many rows stays within the core protocol's request size.
constexpr int kStripRows = 64;

struct Rect {
    int x, y, w, h;
};

class Floor {
public:
    Floor(xcb_connection_t* connection, const xcb_screen_t& screen, bool keys)
        : connection_(connection), keys_(keys), picture_(kField * kField, 0),
          stars_(kField * kField, 0), strip_(kField * kStripRows, 0) {
        for (int i = 0; i < 400; ++i)
            stars_[static_cast<std::size_t>(((i * 211) % kField) * kField + (i * 97) % kField)] =
                0x00ffffff;
        picture_ = stars_;
        drawSprite();

        window_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {
            XCB_NONE, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                          XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.root, 0, 0, kField,
                          kField, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
        const char title[] = "Zeltor floor";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, sizeof title - 1, title);
        pixmap_ = xcb_generate_id(connection_);
        xcb_create_pixmap(connection_, screen.root_depth, pixmap_, window_, kField, kField);
        gc_ = xcb_generate_id(connection_);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(connection_, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        depth_ = screen.root_depth;
        for (int y = 0; y < kField; y += kStripRows)
            put(Rect{0, y, kField, std::min(kStripRows, kField - y)});
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
        left_ = bench::keycodeOf(connection_, bench::kLeft);
        right_ = bench::keycodeOf(connection_, bench::kRight);
    }

    // One tick: the sprite's step, and the frame if it moved.
    void tick() {
        if (keys_) {
            step_ = (leftHeld_ ? -kStep : 0) + (rightHeld_ ? kStep : 0);
        } else if (x_ + step_ < 0 || x_ + step_ + kSpriteW > kField) {
            step_ = -step_;
        }
        const int next = std::clamp(x_ + step_, 0, kField - kSpriteW);
        if (next == x_) return;
        const Rect before{x_, kRow, kSpriteW, kSpriteH};
        restoreStars(before);
        x_ = next;
        drawSprite();
        const Rect after{x_, kRow, kSpriteW, kSpriteH};
        put(before);
        put(after);
        show(before);
        show(after);
        xcb_flush(connection_);
    }

    // Whether the program goes on.
    bool handle(const xcb_generic_event_t& event) {
        switch (event.response_type & 0x7f) {
        case XCB_EXPOSE: {
            const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
            show(Rect{expose.x, expose.y, expose.width, expose.height});
            xcb_flush(connection_);
            return true;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
            const bool down = (event.response_type & 0x7f) == XCB_KEY_PRESS;
            if (key.detail == left_) leftHeld_ = down;
            if (key.detail == right_) rightHeld_ = down;
            return true;
        }
        case XCB_DESTROY_NOTIFY:
            return false;
        default:
            return true;
        }
    }

private:
    void drawSprite() {
        for (int y = kRow; y < kRow + kSpriteH; ++y)
            std::fill_n(picture_.begin() + y * kField + x_, kSpriteW, kSpriteColour);
    }

    void restoreStars(const Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::copy_n(stars_.begin() + y * kField + r.x, r.w,
                        picture_.begin() + y * kField + r.x);
    }

    // The rectangle of the composed picture into the server's pixmap.
    void put(const Rect& r) {
        for (int y = 0; y < r.h; ++y)
            std::copy_n(picture_.begin() + (r.y + y) * kField + r.x, r.w, strip_.begin() + y * r.w);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_,
                      static_cast<std::uint16_t>(r.w), static_cast<std::uint16_t>(r.h),
                      static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y), 0, depth_,
                      static_cast<std::uint32_t>(r.w * r.h * 4),
                      reinterpret_cast<const std::uint8_t*>(strip_.data()));
    }

    // The rectangle from the pixmap to the window.
    void show(const Rect& r) {
        xcb_copy_area(connection_, pixmap_, window_, gc_, static_cast<std::int16_t>(r.x),
                      static_cast<std::int16_t>(r.y), static_cast<std::int16_t>(r.x),
                      static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.w),
                      static_cast<std::uint16_t>(r.h));
    }

    xcb_connection_t* connection_;
    bool keys_;
    std::vector<std::uint32_t> picture_;
    std::vector<std::uint32_t> stars_;
    std::vector<std::uint32_t> strip_;
    xcb_window_t window_ = 0;
    xcb_pixmap_t pixmap_ = 0;
    xcb_gcontext_t gc_ = 0;
    std::uint8_t depth_ = 24;
    xcb_keycode_t left_ = 0;
    xcb_keycode_t right_ = 0;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    int x_ = kStartX;
    int step_ = kStep;
};

// Whether the server keeps 24-bit pixels in 32 bits, low byte blue, as the picture is laid out.
bool plainPixels(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen.root_depth != 24)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == 24) return formats.data->bits_per_pixel == 32;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    bool keys = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keys") == 0) {
            keys = true;
        } else {
            std::fprintf(stderr, "usage: zeltor-floor [--keys]\n");
            return 2;
        }
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "zeltor-floor: no X server\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    if (!plainPixels(connection, *screens.data)) {
        std::fprintf(stderr, "zeltor-floor: the screen does not keep 24-bit pixels in 32 bits\n");
        return 2;
    }
    Floor floor(connection, *screens.data, keys);

    const int ticks = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (ticks < 0) return 2;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    itimerspec grid{};
    grid.it_interval.tv_nsec = kPeriodNs;
    grid.it_value = now;
    grid.it_value.tv_nsec += kPeriodNs;
    if (grid.it_value.tv_nsec >= 1'000'000'000) {
        grid.it_value.tv_nsec -= 1'000'000'000;
        ++grid.it_value.tv_sec;
    }
    if (timerfd_settime(ticks, TFD_TIMER_ABSTIME, &grid, nullptr) != 0) return 2;
    if (keys) {
        std::printf("grid due_ns=%lld\n",
                    static_cast<long long>(grid.it_value.tv_sec) * 1'000'000'000 +
                        grid.it_value.tv_nsec);
        std::fflush(stdout);
    }

    pollfd waits[] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {ticks, POLLIN, 0}};
    for (;;) {
        while (std::unique_ptr<xcb_generic_event_t, bench::FreeReply> event{
            xcb_poll_for_event(connection)})
            if (!floor.handle(*event)) return 0;
        if (xcb_connection_has_error(connection) != 0) return 0;
        if (poll(waits, 2, -1) < 0) continue;
        if ((waits[1].revents & POLLIN) != 0) {
            // After a stall the expirations that piled up make one tick: no catch-up burst.
            std::uint64_t expirations = 0;
            if (read(ticks, &expirations, sizeof expirations) == sizeof expirations) floor.tick();
        }
    }
}
