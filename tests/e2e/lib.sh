# shellcheck shell=bash
# Shared by the end-to-end scripts: an X server of the script's own, the game running in it,
# the keyboard and mouse through xdotool, and pixel checks on screenshots of the window.
# Usage: source lib.sh PATH_TO_ZELTOR
set -euo pipefail

ZELTOR=$1
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
WATCH_PID=""
WID=""

# The game first, then its watcher (which writes into $WORK as the game ends), then the server.
cleanup() {
    # Only while the watcher has not seen it end: once reaped, its number may be another
    # test's process (a busy machine goes through the numbers in seconds).
    if [ -n "$GAME_PID" ] && [ ! -e "$WORK/status" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
    if [ -n "$WATCH_PID" ]; then wait "$WATCH_PID" 2>/dev/null || true; fi
    stop_private_x
    rm -rf "$WORK"
}
trap cleanup EXIT

# With E2E_KEEP_SHOT set to a file name, a failing test leaves its last screenshot there.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_KEEP_SHOT:-}" ] && [ -f "$WORK/shot.miff" ]; then
        convert "$WORK/shot.miff" "png:$E2E_KEEP_SHOT"
    fi
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xserver.sh"

start_x() {
    start_private_x "$WORK" || fail "no private X server"
}

# The game with the given options, its window found by its caption and given the keyboard,
# and its first frame on screen. It runs in a session of its own (tools/xserver.sh says why).
# The exit status lands in $WORK/status when the game ends; its standard output in
# $WORK/game.out, its standard error in $WORK/game.log.
start_game() {
    open_game "$@"
    # The first frame is on screen once the ship shows.
    poll 60 ship_shown || fail "the play field was never drawn"
}

# The same without waiting for the first frame, for a replay, whose ship may have moved on by
# the first look.
open_game() {
    local tries=1
    while :; do
        rm -f "$WORK/pid" "$WORK/status"
        (
            QT_QPA_PLATFORM=xcb setsid "$ZELTOR" "$@" </dev/null >"$WORK/game.out" 2>"$WORK/game.log" &
            echo $! >"$WORK/pid"
            wait $! && echo 0 >"$WORK/status" || echo $? >"$WORK/status"
        ) &
        WATCH_PID=$!
        poll 60 test -s "$WORK/pid" || fail "the game did not start"
        GAME_PID=$(cat "$WORK/pid")
        # Polled here rather than with xdotool's --sync, which looks only every half second.
        WID=""
        poll 60 window_or_end || fail "no window titled Zeltor"
        [ -z "$WID" ] || break
        # On two busy cores the game's connection to a private X server that answers everyone
        # else has been seen to fail; the game is started again, twice at most, and says so.
        wait "$WATCH_PID" 2>/dev/null || true
        if [ "$tries" -lt 3 ] && grep -q '^zeltor: cannot open a display' "$WORK/game.log" &&
            xdpyinfo >/dev/null 2>&1; then
            echo "the game could not connect to $DISPLAY, which answers: started again" \
                "($(cat "$WORK/game.log"))"
            tries=$((tries + 1))
            continue
        fi
        fail "no window titled Zeltor: the game ended with status $(cat "$WORK/status"):" \
            "$(cat "$WORK/game.log")"
    done
    timeout 60 xdotool windowfocus --sync "$WID" || fail "the window never took the keyboard"
}

# The game's window has shown (into WID), or the game has ended.
window_or_end() {
    zeltor_window || test -s "$WORK/status"
}

# Finds the game's window by its caption once it shows, into WID.
zeltor_window() {
    # A replay's title says where it stands after the caption.
    WID=$(xdotool search --onlyvisible --name '^Zeltor(: replay .*)?$' | head -n 1) && [ -n "$WID" ]
}

# "WIDTH HEIGHT" of the window's client area.
client_size() {
    xwininfo -id "$WID" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

# Uncompressed, so that taking the shot is quick and its moment close to the last event. import
# waits for ever on a window that has gone, so a shot that takes a minute is a failed shot.
shot() {
    timeout 60 import -window "$WID" "$WORK/shot.miff"
}

# The pixels of the last shot inside a rectangle of the play field's inner area, which starts
# at (18, 10) in the client area: one "x y #RRGGBB" line each, in inner-area coordinates.
pixels() {
    local x=$1 y=$2 w=$3 h=$4
    convert "$WORK/shot.miff" -crop "${w}x${h}+$((18 + x))+$((10 + y))" +repage -depth 8 txt:- |
        awk -v x0="$x" -v y0="$y" 'NR > 1 { split($1, p, /[,:]/); print p[1] + x0, p[2] + y0, $3 }'
}

# How many pixels of the colour lie in the rectangle.
count_colour() {
    local colour=$5
    pixels "$1" "$2" "$3" "$4" | awk -v c="$colour" '$3 == c { n++ } END { print n + 0 }'
}

# The smallest x of the colour in the rectangle, or nothing.
leftmost_colour() {
    local colour=$5
    pixels "$1" "$2" "$3" "$4" | awk -v c="$colour" '$3 == c && (n++ == 0 || $1 < m) { m = $1 } END { if (n) print m }'
}

ship_shown() {
    shot
    [ "$(count_colour 0 330 405 60 '#00FF00')" -gt 0 ]
}

# Clicks the client-area point and waits for the game to end; prints its exit status.
click_and_wait_for_exit() {
    xdotool mousemove --window "$WID" "$1" "$2" click 1
    poll 60 test -s "$WORK/status" || fail "the game did not end"
    cat "$WORK/status"
}
