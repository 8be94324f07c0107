# The private X server that the end-to-end and install tests, the measurements and the
# screenshot script run the game in. Xvfb picks a free display itself and reports it, so runs
# side by side never collide.
# Usage: source tools/xserver.sh; start_private_x FOLDER [SCREEN] || fail "..."
# Afterwards DISPLAY is exported and XVFB_PID names the server; stop it with stop_private_x.

# poll DEADLINE COMMAND...: runs the command until it succeeds, for at most DEADLINE seconds,
# every POLL_INTERVAL seconds (0.05 unless set).
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep "${POLL_INTERVAL:-0.05}"
    done
}

# start_private_x FOLDER [SCREEN]: Xvfb with its log and display number in FOLDER.
start_private_x() {
    local folder=$1 screen=${2:-1024x768x24}
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if ! poll 60 test -s "$folder/display"; then
        echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$folder/display")"
    if ! poll 60 xdpyinfo >/dev/null 2>&1; then
        echo "no X server on $DISPLAY" >&2
        return 1
    fi
}

stop_private_x() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
}

# The window's two buttons, at the middle of each in its client area (CLOSE: left 440 + 57/2,
# top 400 + 33/2), for the scripts that click them with xdotool.
# shellcheck disable=SC2034 # used by the scripts that source this
START_X=468 START_Y=368 CLOSE_X=468 CLOSE_Y=416
