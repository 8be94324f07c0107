// zeltor-maplaunch COMMAND [ARG...]: starts COMMAND on the X server of $DISPLAY and tells, on
// standard output, when the X server itself reports the first top-level window of the run as
// mapped:
//   pid=12345
//   mapped_ms=41.2
// The time runs from just before the program is started to the server's MapNotify, read from
// a connection that has watched the root window since before the start; no polling. Menus and
// tooltips (override-redirect windows) do not count. Afterwards it waits for the program and
// exits with its status. A measurement for bench/peers.sh, not part of the game.
#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Free {
    void operator()(void* p) const { std::free(p); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zeltor-maplaunch COMMAND [ARG...]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "zeltor-maplaunch: no X server\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::unique_ptr<xcb_generic_error_t, Free> error(xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        std::fprintf(stderr, "zeltor-maplaunch: cannot watch the root window\n");
        return 2;
    }

    const double started = nowMs();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        close(xcb_get_file_descriptor(connection));
        execvp(argv[1], argv + 1);
        std::perror("zeltor-maplaunch: exec");
        _exit(127);
    }
    std::printf("pid=%d\n", static_cast<int>(child));
    std::fflush(stdout);

    while (std::unique_ptr<xcb_generic_event_t, Free> event{xcb_wait_for_event(connection)}) {
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (map->event != root || map->override_redirect) continue;
        std::printf("mapped_ms=%.1f\n", nowMs() - started);
        std::fflush(stdout);
        break;
    }
    xcb_disconnect(connection);

    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 2;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
