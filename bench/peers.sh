#!/usr/bin/env bash
# Zeltor beside other programs, round robin, each in an X server of its own started fresh for it:
# Zeltor kept in play as a player would (steering left and right, firing, S again after each game
# over), Zeltor stopped, Zeltor in play at a device pixel ratio of 2 and without the X server's
# shared-memory images, two other games from Debian (xgalaga, kspaceduel, installed with apt-get
# when missing) kept in play the same way, the floor (zeltor-floor of bench/, plain xcb: one
# 41 x 51 sprite moved per 64 Hz tick through a server pixmap, as Qt's backing store sends
# frames; the player's keys go to it too, and change nothing), and the bare Qt witness program
# of bench/ (a QWidget, the same at a device pixel ratio of 2, both without the shared-memory
# backing store, the same with two sprites moving instead of ten (about Zeltor's damage) at both
# ratios, a QRasterWindow, the QWidget one among Zeltor's kinds of control). For each: the CPU
# time of the program and of its X server from /proc/PID/stat over SPAN seconds, the bytes the
# program wrote (/proc/PID/io, nearly all of it its requests to the X server), the voluntary
# context switches of all the program's threads (its wake-ups), peak resident memory (VmHWM),
# and the time from launch to the X server's MapNotify of its first window. Prints every run,
# then a table of medians with their spread; "÷ xgalaga" and "÷ floor" are a run's CPU over
# that of xgalaga and of the floor in the same round, and for a run at ratio 2, "÷ ratio 1" over
# that of the same program at ratio 1. Then, unless PRESSES is 0, bench/latency.sh: the time
# from a key press to the pixels, beside the model of a wait for the next tick plus the paint.
#   bench/peers.sh [BUILD]     default build-bench
#   ROUNDS (3), SPAN (20, seconds) and PROGRAMS (all, by the names below) set the runs;
#   PRESSES (300) those of bench/latency.sh, which takes ROUNDS too;
#   BEFORE, another build's tree, runs its zeltor beside this one's as before-playing,
#   before-stopped and before-ratio2 (a change measured beside what it changed, in one run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
rounds=${ROUNDS:-3}
span=${SPAN:-20}
programs=${PROGRAMS:-"zeltor-playing zeltor-stopped zeltor-ratio2 zeltor-noshm xgalaga kspaceduel floor witness witness-ratio2 witness-noshm witness-noshm-ratio2 witness-two witness-two-ratio2 witness-raster witness-controls"}
launcher=$build/bench/zeltor-maplaunch
need_built "$build/zeltor" "$launcher" "$build/bench/zeltor-witness" "$build/bench/zeltor-floor"

# The peers asked for, from Debian, when they are missing.
missing=""
[[ " $programs " != *" xgalaga "* ]] || [ -x /usr/games/xgalaga ] || missing="$missing xgalaga"
[[ " $programs " != *" kspaceduel "* ]] || [ -x /usr/games/kspaceduel ] || missing="$missing kspaceduel"
command -v dbus-daemon >/dev/null || missing="$missing dbus"
if [ -n "$missing" ]; then
    sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
    $sudo apt-get update -q >/dev/null
    # shellcheck disable=SC2086 # one word per package
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >/dev/null
fi

# NAME -> how it starts, the key that starts a game (none: left alone), what it is in the table.
command_of() {
    case $1 in
    zeltor-playing | zeltor-stopped) echo "$build/zeltor" ;;
    zeltor-ratio2) echo "env QT_SCALE_FACTOR=2 $build/zeltor" ;;
    zeltor-noshm) echo "env QT_XCB_NO_MITSHM=1 $build/zeltor" ;;
    zeltor-noglib) echo "env QT_NO_GLIB=1 $build/zeltor" ;;
    before-playing | before-stopped) echo "${BEFORE:?set BEFORE to another build}/zeltor" ;;
    before-ratio2) echo "env QT_SCALE_FACTOR=2 ${BEFORE:?set BEFORE to another build}/zeltor" ;;
    xgalaga) echo "/usr/games/xgalaga -window -nosound -keyboard" ;;
    kspaceduel) echo "/usr/games/kspaceduel" ;;
    floor) echo "$build/bench/zeltor-floor" ;;
    witness) echo "$build/bench/zeltor-witness" ;;
    witness-ratio2) echo "env QT_SCALE_FACTOR=2 $build/bench/zeltor-witness" ;;
    witness-noshm) echo "env QT_XCB_NO_MITSHM=1 $build/bench/zeltor-witness" ;;
    witness-noshm-ratio2) echo "env QT_XCB_NO_MITSHM=1 QT_SCALE_FACTOR=2 $build/bench/zeltor-witness" ;;
    witness-two) echo "env QT_XCB_NO_MITSHM=1 $build/bench/zeltor-witness --moving 2" ;;
    witness-two-ratio2) echo "env QT_XCB_NO_MITSHM=1 QT_SCALE_FACTOR=2 $build/bench/zeltor-witness --moving 2" ;;
    witness-raster) echo "$build/bench/zeltor-witness --raster-window" ;;
    witness-controls) echo "$build/bench/zeltor-witness --controls" ;;
    *) die "no program called $1" ;;
    esac
}
start_key_of() {
    case $1 in
    zeltor-playing | zeltor-ratio2 | zeltor-noshm | zeltor-noglib | before-playing | before-ratio2 | floor) echo s ;;
    xgalaga) echo k ;;
    kspaceduel) echo space ;;
    *) echo "" ;;
    esac
}
label_of() {
    case $1 in
    zeltor-playing) echo "Zeltor playing" ;;
    zeltor-stopped) echo "Zeltor stopped" ;;
    zeltor-ratio2) echo "Zeltor playing at QT_SCALE_FACTOR=2" ;;
    zeltor-noshm) echo "Zeltor playing, QT_XCB_NO_MITSHM=1" ;;
    zeltor-noglib) echo "Zeltor playing, QT_NO_GLIB=1" ;;
    before-playing) echo "Zeltor playing, the BEFORE build" ;;
    before-stopped) echo "Zeltor stopped, the BEFORE build" ;;
    before-ratio2) echo "Zeltor playing at QT_SCALE_FACTOR=2, the BEFORE build" ;;
    xgalaga) echo "xgalaga (Xlib, Debian)" ;;
    kspaceduel) echo "kspaceduel (KDE, Debian)" ;;
    floor) echo "the floor: zeltor-floor, plain xcb, one sprite per 64 Hz tick through a pixmap" ;;
    witness) echo "bare Qt witness, QWidget, 64 frames a second" ;;
    witness-ratio2) echo "the same at QT_SCALE_FACTOR=2" ;;
    witness-noshm) echo "the same, QT_XCB_NO_MITSHM=1" ;;
    witness-noshm-ratio2) echo "the same, QT_XCB_NO_MITSHM=1, at QT_SCALE_FACTOR=2" ;;
    witness-two) echo "the same, QT_XCB_NO_MITSHM=1, two sprites moving (about Zeltor's damage)" ;;
    witness-two-ratio2) echo "the same, QT_XCB_NO_MITSHM=1, two sprites moving, at QT_SCALE_FACTOR=2" ;;
    witness-raster) echo "the same, QRasterWindow" ;;
    witness-controls) echo "the QWidget witness in a window with Zeltor's controls and fonts" ;;
    esac
}

# Every program gets the same surroundings as on a desktop: a session bus and a runtime folder.
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
BUS_PID=""
start_bus() {
    local out
    out=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    export DBUS_SESSION_BUS_ADDRESS
    BUS_PID=$(sed -n 2p <<<"$out")
}
stop_bus() {
    [ -z "$BUS_PID" ] || kill "$BUS_PID" 2>/dev/null || true
    BUS_PID=""
}
PLAYER_PID=""
stop_player() {
    [ -z "$PLAYER_PID" ] || kill "$PLAYER_PID" 2>/dev/null || true
    [ -z "$PLAYER_PID" ] || wait "$PLAYER_PID" 2>/dev/null || true
    PLAYER_PID=""
}
LAUNCH_PID=""
PROGRAM=""
stop_launch() {
    if [ -n "$LAUNCH_PID" ]; then
        [ -z "${PROGRAM:-}" ] || kill "$PROGRAM" 2>/dev/null || true
        wait "$LAUNCH_PID" 2>/dev/null || true
    fi
    LAUNCH_PID=""
    PROGRAM=""
}
trap 'stop_player; stop_launch; stop_bus; cleanup' EXIT

# The keys a player gives, through the X server's test extension to the focused window: the start
# key now and every few seconds (a new game after a lost one), otherwise left and right in turn,
# held for a moment, and a shot after each.
player() {
    local start=$1 n=0
    while :; do
        if [ $((n % 8)) -eq 0 ]; then xdotool key "$start"; fi
        xdotool keydown Left sleep 0.3 keyup Left key space keydown Right sleep 0.3 keyup Right key space
        n=$((n + 1))
    done
}

cpu_of() {
    cpu_ticks "$1"
}
# Voluntary context switches of every thread of the process: how often it went to sleep.
switches_of() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}

# Bytes the process has written so far, to the X server and anywhere else.
written_of() {
    awk '$1 == "wchar:" { print $2 }' /proc/"$1"/io
}

mapped_of() {
    grep -q '^mapped_ms=' "$1" 2>/dev/null
}

results=$WORK/results
: >"$results"
machine
echo "rounds: $rounds, $span s each"
for ((round = 1; round <= rounds; round++)); do
    for name in $programs; do
        mkdir -p "$WORK/x.$name.$round"
        start_private_x "$WORK/x.$name.$round" 1280x1024x24 || die "no private X server"
        start_bus
        log=$WORK/$name.$round
        # shellcheck disable=SC2046
        "$launcher" $(command_of "$name") >"$log" 2>"$log.err" &
        LAUNCH_PID=$!
        poll 60 mapped_of "$log" || die "$name: no window: $(head -n 5 "$log.err")"
        PROGRAM=$(sed -n 's/^pid=//p' "$log")
        mapped=$(sed -n 's/^mapped_ms=//p' "$log")
        # Settled first: the first second of a program is its start-up, not its running.
        sleep 1
        key=$(start_key_of "$name")
        if [ -n "$key" ]; then
            wid=$(xdotool search --onlyvisible --pid "$PROGRAM" . 2>/dev/null | head -n 1)
            [ -n "$wid" ] || wid=$(xdotool search --onlyvisible --name . 2>/dev/null | head -n 1)
            [ -z "$wid" ] || xdotool windowfocus "$wid" 2>/dev/null || true
            player "$key" >/dev/null 2>&1 &
            PLAYER_PID=$!
            sleep 1
        fi
        p0=$(cpu_of "$PROGRAM")
        x0=$(cpu_of "$XVFB_PID")
        s0=$(switches_of "$PROGRAM")
        b0=$(written_of "$PROGRAM")
        t0=$(now_ns)
        sleep "$span"
        p1=$(cpu_of "$PROGRAM")
        x1=$(cpu_of "$XVFB_PID")
        s1=$(switches_of "$PROGRAM")
        b1=$(written_of "$PROGRAM")
        t1=$(now_ns)
        hwm=$(memory_kb "$PROGRAM" VmHWM)
        stop_player
        stop_launch
        stop_bus
        stop_private_x
        awk -v n="$name" -v r="$round" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) \
            -v ns=$((t1 - t0)) -v hz="$CLK_TCK" -v hwm="$hwm" -v m="$mapped" -v b=$((b1 - b0)) 'BEGIN {
                sec = ns / 1e9
                printf "%s %d %.2f %.2f %.0f %.1f %s %.3f\n", n, r, 100 * p / hz / sec, 100 * x / hz / sec,
                    s / sec, hwm / 1024, m, b / sec / 1e6 }' | tee -a "$results"
    done
done

# The table: medians over the rounds, the spread in brackets; the ratios to xgalaga, to the floor
# and to ratio 1 taken within each round.
echo
echo "| program | own + X (% of a core) | ÷ xgalaga | ÷ floor | ÷ ratio 1 | written | wake-ups a second | peak RSS | mapped |"
echo "|---|---|---|---|---|---|---|---|---|"
for name in $programs; do
    base=${name%-ratio2}
    [ "$base" != zeltor ] || base="zeltor-playing"
    [ "$base" != before ] || base="before-playing"
    [ "$base" != "$name" ] || base=""
    awk -v n="$name" -v b="$base" -v label="$(label_of "$name")" '
        function med(a, k,   i, j, t) {
            for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        function span(a, k,   i, lo, hi) {
            lo = a[1]; hi = a[1]
            for (i = 2; i <= k; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
            return sprintf(fmt, lo) "–" sprintf(fmt, hi)
        }
        $1 == "xgalaga" { gal[$2] = $3 + $4 }
        $1 == "floor" { flo[$2] = $3 + $4 }
        b != "" && $1 == b { one[$2] = $3 + $4 }
        $1 == n { k++; own[k] = $3; x[k] = $4; tot[k] = $3 + $4; w[k] = $5; rss[k] = $6; map[k] = $7; rnd[k] = $2; out[k] = $8 }
        END {
            if (!k) exit
            for (i = 1; i <= k; i++) if (gal[rnd[i]] > 0) { q++; ratio[q] = tot[i] / gal[rnd[i]] }
            for (i = 1; i <= k; i++) if (one[rnd[i]] > 0) { u++; up[u] = tot[i] / one[rnd[i]] }
            for (i = 1; i <= k; i++) if (flo[rnd[i]] > 0) { e++; over[e] = tot[i] / flo[rnd[i]] }
            fmt = "%.2f"; o = med(own, k); xs = med(x, k); t = span(tot, k); tm = med(tot, k)
            r = q ? sprintf("%.2f (%s)", med(ratio, q), span(ratio, q)) : ""
            d = u ? sprintf("%.2f (%s)", med(up, u), span(up, u)) : ""
            f = e ? sprintf("%.2f (%s)", med(over, e), span(over, e)) : ""
            fmt = "%.2f"; bs = sprintf("%.2f MB/s (%s)", med(out, k), span(out, k))
            fmt = "%.0f"; ws = sprintf("%.0f (%s)", med(w, k), span(w, k))
            fmt = "%.1f"; rs = sprintf("%.1f MB (%s)", med(rss, k), span(rss, k))
            ms = sprintf("%.0f ms (%s)", med(map, k), span(map, k))
            printf "| %s | %.2f + %.2f = %.2f (%s) | %s | %s | %s | %s | %s | %s | %s |\n", label, o, xs, tm, t, r, f, d, bs, ws, rs, ms
        }' "$results"
done

# The time from a key press to the pixels, in an X server of its own.
if [ "${PRESSES:-300}" != 0 ]; then
    echo
    ROUNDS=$rounds "$root/bench/latency.sh" "$build"
fi
