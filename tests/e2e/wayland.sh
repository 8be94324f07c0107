#!/usr/bin/env bash
# The program as a native Wayland client (Qt's wayland platform, no X server anywhere) in a
# headless weston of its own: its first frame shows the play field pixel for pixel as its
# pictures make it, the starfield with the ship at its start place, as on X; a recording that
# ends with CLOSE then ends the program with status 0. The watch for a window destroyed by
# another X client has nothing to watch here and must change nothing.
# Usage: wayland.sh ZELTOR SOURCE_DIR
set -euo pipefail

ZELTOR=$1
ASSETS=$2/assets
WORK=$(mktemp -d)
WESTON_PID=""
GAME_PID=""

cleanup() {
    # Only while the watcher has not seen it end: once reaped, its number may be another
    # test's process (a busy machine goes through the numbers in seconds).
    if [ -n "$GAME_PID" ] && [ ! -e "$WORK/status" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
    if [ -n "$WESTON_PID" ]; then
        kill "$WESTON_PID" 2>/dev/null || true
        wait "$WESTON_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in weston.log game.log; do
        [ -s "$WORK/$log" ] && sed "s/^/$log: /" "$WORK/$log" >&2
    done
    exit 1
}

# poll
source "$(dirname "$0")/../../tools/xserver.sh"

# The compositor's socket in a runtime folder of the test's own, so runs side by side never meet.
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=zeltor-e2e
# --debug lets weston-screenshooter take the output.
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
    --width=800 --height=600 --debug >"$WORK/weston.log" 2>&1 </dev/null &
WESTON_PID=$!
poll 60 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

# The field as the pictures make it: the inner area of the starfield, the ship at (192, 336).
convert "$ASSETS/starfield.bmp" -crop 405x405+0+0 +repage \
    "$ASSETS/ship.bmp" -geometry +192+336 -composite -depth 8 "$WORK/expected.png"
# Where the ship's green starts inside its picture: the shot finds the field by it.
ship_green=$(convert "$ASSETS/ship.bmp" -fill black +opaque '#00FF00' -format '%@' info:)
[[ "$ship_green" =~ \+([0-9]+)\+([0-9]+)$ ]] || fail "no green in the ship's picture"
ship_x=${BASH_REMATCH[1]}
ship_y=${BASH_REMATCH[2]}

printf 'seed 1\nadvance 5000\nclick close\n' >"$WORK/close.zsim"
# Under the sanitizers, the Wayland client library and Qt's plugin for it keep a few hundred
# bytes until the process ends, some from a plugin already unloaded and so past naming in a
# suppression: leaks are looked for in the runs under X, not here.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0; fi
(
    env -u DISPLAY QT_QPA_PLATFORM=wayland "$ZELTOR" --replay "$WORK/close.zsim" \
        >"$WORK/game.out" 2>"$WORK/game.log" </dev/null &
    echo $! >"$WORK/pid"
    wait $! && echo 0 >"$WORK/status" || echo $? >"$WORK/status"
) &
poll 60 test -s "$WORK/pid" || fail "the game did not start"
GAME_PID=$(cat "$WORK/pid")

# The whole output, then the inner area of the field found by the ship's green.
field_shown() {
    mkdir -p "$WORK/shots"
    rm -f "$WORK/shots/"*.png
    (cd "$WORK/shots" && timeout 60 weston-screenshooter >/dev/null 2>&1) || return 1
    local shots=("$WORK/shots/"*.png)
    local shot=${shots[0]}
    [ -e "$shot" ] || return 1
    local green
    green=$(convert "$shot" -fill black +opaque '#00FF00' -format '%@' info: 2>/dev/null)
    [[ "$green" =~ \+([0-9]+)\+([0-9]+)$ ]] || return 1
    local x=$((BASH_REMATCH[1] - ship_x - 192)) y=$((BASH_REMATCH[2] - ship_y - 336))
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || return 1
    convert "$shot" -crop "405x405+$x+$y" +repage -depth 8 "$WORK/field.png"
    [ "$(compare -metric AE "$WORK/field.png" "$WORK/expected.png" null: 2>&1)" = 0 ]
}
poll 60 field_shown || fail "the field never showed the starfield and the ship as its pictures make them"

poll 60 test -s "$WORK/status" || fail "the recording's CLOSE did not end the program"
status=$(cat "$WORK/status")
[ "$status" = 0 ] || fail "exit status $status after the recording's CLOSE"
! grep -qi 'xcb' "$WORK/game.log" || fail "the program reached for X: $(cat "$WORK/game.log")"
echo "PASS"
