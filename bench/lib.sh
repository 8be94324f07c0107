# shellcheck shell=bash
# Shared by the measurement scripts of bench/: an X server of the script's own, a program in it,
# its window, its CPU time and memory from /proc, and medians.
# Usage: source lib.sh    (sets WORK, a scratch folder removed at exit)
set -euo pipefail

WORK=$(mktemp -d)
XVFB_PID=""
HOLDER_PID=""
PROGRAM_PID=""
CLK_TCK=$(getconf CLK_TCK)

cleanup() {
    stop_program
    if [ -n "$HOLDER_PID" ]; then kill "$HOLDER_PID" 2>/dev/null || true; wait "$HOLDER_PID" 2>/dev/null || true; fi
    stop_private_x
    rm -rf "$WORK"
}
trap cleanup EXIT

die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# need_built PROGRAM...: dies unless each is there to run.
need_built() {
    local program
    for program in "$@"; do
        [ -x "$program" ] || die "no $program (make bench builds it)"
    done
}

source "$(dirname "${BASH_SOURCE[0]}")/../tools/xserver.sh"
# Fine polling: the time to the window on screen is one of the figures.
POLL_INTERVAL=0.005

# With a client of its own that stays connected: Xvfb starts afresh each time its last client
# leaves, and on a loaded machine a program that connected meanwhile was refused ("could not
# connect to display"), ending a measurement.
start_x() {
    start_private_x "$WORK" 1280x1024x24 || die "no private X server"
    xprop -root -spy >/dev/null 2>&1 &
    HOLDER_PID=$!
}

now_ns() {
    date +%s%N
}

# start_program LOG COMMAND...: runs it in the background, in a session of its own as the
# tests do (a measurement started from a terminal, then put in the background, must not reach
# the program as a hangup); PROGRAM_PID and PROGRAM_START_NS.
start_program() {
    local log=$1
    shift
    PROGRAM_START_NS=$(now_ns)
    QT_QPA_PLATFORM=xcb setsid "$@" </dev/null >"$log" 2>"$log.err" &
    PROGRAM_PID=$!
}

# Ends the program if it still runs; its exit status in PROGRAM_STATUS.
stop_program() {
    PROGRAM_STATUS=""
    [ -n "$PROGRAM_PID" ] || return 0
    if kill -0 "$PROGRAM_PID" 2>/dev/null; then kill -CONT "$PROGRAM_PID" 2>/dev/null || true; kill "$PROGRAM_PID" 2>/dev/null || true; fi
    # shellcheck disable=SC2034 # read by the scripts that source this
    wait "$PROGRAM_PID" 2>/dev/null && PROGRAM_STATUS=0 || PROGRAM_STATUS=$?
    PROGRAM_PID=""
}

# The id of the visible window titled Zeltor, or nothing.
find_window() {
    xdotool search --onlyvisible --name '^Zeltor$' 2>/dev/null | head -n 1
}

window_shown() {
    WID=$(find_window)
    [ -n "$WID" ]
}

# Waits for the window (sets WID); WINDOW_MS is the time from the program's start to it.
wait_for_window() {
    poll 60 window_shown || die "no window titled Zeltor: $(cat "$WORK"/*.err 2>/dev/null | head -n 20)"
    # shellcheck disable=SC2034 # read by the scripts that source this
    WINDOW_MS=$((($(now_ns) - PROGRAM_START_NS) / 1000000))
}

# CPU time of the process so far, user and system, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# A field of /proc/PID/status in kB: VmRSS, VmHWM.
memory_kb() {
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

# The share of one core the process takes over SECONDS, in per cent.
cpu_share() {
    local pid=$1 seconds=$2
    local before after start end
    before=$(cpu_ticks "$pid")
    start=$(now_ns)
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    end=$(now_ns)
    awk -v t=$((after - before)) -v hz="$CLK_TCK" -v ns=$((end - start)) \
        'BEGIN { printf "%.2f\n", 100 * t / hz / (ns / 1e9) }'
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Keys to the window: it takes the keyboard first.
keys() {
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
    xdotool "$@"
}

# START and CLOSE.
click_start() {
    xdotool mousemove --window "$WID" "$START_X" "$START_Y" click 1
}
click_close() {
    xdotool mousemove --window "$WID" "$CLOSE_X" "$CLOSE_Y" click 1
}

# The machine, for the record.
machine() {
    echo "machine: $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)," \
        "$(awk '/^MemTotal/ { printf "%.1f GB RAM", $2 / 1048576 }' /proc/meminfo)"
}
