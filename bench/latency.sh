#!/usr/bin/env bash
# The time from a key press to the first pixels that answer it, beside what the tick allows. In
# an X server of its own, each ROUND runs in turn: Zeltor in a game; Zeltor's window again as
# zeltor-tickprobe --start --grid shows it (frames through the connection, as Zeltor sends them),
# which also tells when its ship ticks are due; and
# zeltor-floor --keys, the plain-xcb program that moves one sprite per tick, which tells the same.
# zeltor-keyprobe presses an arrow key PRESSES times at random phases of the tick and takes the
# instant of the window's first damage report that comes with the ship (or the sprite) at its
# next place. An arrow key only sets the ship's step; the ship moves on the next ship tick, due
# every 15.625 ms. So the model is: the wait for the next tick, uniform from 0 to 15.625 ms, plus
# the paint, from the tick's due instant to the first changed pixels. Where the program tells
# when its ticks are due, the probe's presses give both parts apart, the model's distribution is
# that uniform wait added to the paint times measured, and the wait itself shows whether the
# presses fell at random phases. Prints every run, then medians over the rounds with their
# spread.
#   bench/latency.sh [BUILD]     default build-bench
#   ROUNDS (3), PRESSES (300) and TARGETS (zeltor zeltor-pad tickprobe floor; also
#   tickprobe-shm, the tick probe with Qt's shared-memory images) set the runs. zeltor-pad is
#   Zeltor with the presses from a virtual pad: evdev records of the d-pad's hat and Start that
#   the probe writes into a FIFO whose reading end Zeltor inherits as ZELTOR_PAD_FD.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
rounds=${ROUNDS:-3}
presses=${PRESSES:-300}
targets=${TARGETS:-"zeltor zeltor-pad tickprobe floor"}
probe=$build/bench/zeltor-keyprobe
need_built "$build/zeltor" "$build/bench/zeltor-tickprobe" "$build/bench/zeltor-floor" "$probe"

# NAME -> how it starts, its window's title, where the ship (the sprite) stands at the start
# of a game in the window's client area.
command_of() {
    case $1 in
    zeltor) echo "$build/zeltor" ;;
    zeltor-pad) echo "env ZELTOR_PAD_FD=$pad_fd $build/zeltor" ;;
    # Zeltor turns Qt's shared-memory images off for itself unless the user has set
    # QT_XCB_NO_MITSHM; the probe gets the same setting from here.
    tickprobe) echo "env QT_XCB_NO_MITSHM=1 $build/bench/zeltor-tickprobe --start --grid" ;;
    tickprobe-shm) echo "env -u QT_XCB_NO_MITSHM $build/bench/zeltor-tickprobe --start --grid" ;;
    floor) echo "$build/bench/zeltor-floor --keys" ;;
    *) die "no target called $1" ;;
    esac
}
title_of() {
    case $1 in
    floor) echo "Zeltor floor" ;;
    *) echo "Zeltor" ;;
    esac
}
# The play field's inner area starts at 18, 10 of Zeltor's window; the ship at 192, 336 of it.
place_of() {
    case $1 in
    floor) echo "192 336" ;;
    *) echo "210 346" ;;
    esac
}
target_window() {
    WID=$(xdotool search --onlyvisible --name "^$(title_of "$1")\$" 2>/dev/null | head -n 1)
    [ -n "$WID" ]
}

# One round of one target: lines of "LABEL ROUND N LOST MIN MEDIAN P95 P99 MEAN" in the results.
# The latencies, and where the program tells its tick grid, the wait for the tick, the paint
# and the model.
summarise() {
    local name=$1 round=$2 probed=$3 told=$4
    awk -v name="$name" -v round="$round" -v told="$told" -v T=15625000 '
        function sorted(a, k,   i, j, t) {
            for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
        }
        # Nearest rank.
        function rank(a, k, q,   i) { i = int(q * k + 0.999999); if (i < 1) i = 1; return a[i] }
        function row(label, a, k,   i, sum) {
            sorted(a, k)
            for (i = 1; i <= k; i++) sum += a[i]
            printf "%s %d %d %d %.3f %.3f %.3f %.3f %.3f\n", label, round, k, lost, a[1], rank(a, k, 0.5),
                rank(a, k, 0.95), rank(a, k, 0.99), sum / k
        }
        # The model: the share of presses shown by x, over the paint times, with the wait uniform.
        function share(x,   i, s, f) {
            s = 0
            for (i = 1; i <= n; i++) { f = (x - paint[i]) / (T / 1e6); s += f < 0 ? 0 : f > 1 ? 1 : f }
            return s / n
        }
        function model(q,   lo, hi, mid, it) {
            lo = 0; hi = 100
            for (it = 0; it < 60; it++) { mid = (lo + hi) / 2; if (share(mid) < q) lo = mid; else hi = mid }
            return hi
        }
        BEGIN { while ((getline line < told) > 0) if (line ~ /^grid /) { sub(/.*due_ns=/, "", line); grid[++g] = line + 0 } }
        /^lost / { lost++ }
        /^press / {
            for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
            k++; latency[k] = v["latency_ms"] + 0
            if (g) {
                # The ship tick that moved it: the last one due before the pixels came.
                s = v["shown_ns"] + 0; due = grid[g]
                for (i = g; i >= 1; i--) if (grid[i] <= s) { due = grid[i]; break }
                p = (s - due) % T; if (p < 0) p += T
                n++; paint[n] = p / 1e6; wait[n] = (s - p - v["pressed_ns"]) / 1e6
            }
        }
        END {
            if (!k) exit
            row(name, latency, k)
            if (!n) exit
            for (i = 1; i <= n; i++) { m[i] = paint[i]; mean += paint[i] / n }
            sorted(m, n)
            printf "%s-model %d %d %d %.3f %.3f %.3f %.3f %.3f\n", name, round, n, lost, m[1], model(0.5),
                model(0.95), model(0.99), T / 2e6 + mean
            row(name "-paint", paint, n)
            row(name "-wait", wait, n)
        }' "$probed"
}

label_of() {
    case $1 in
    zeltor) echo "Zeltor, in a game" ;;
    zeltor-pad) echo "Zeltor, in a game, pressed on a virtual pad" ;;
    tickprobe) echo "Zeltor's window in zeltor-tickprobe --start --grid, QT_XCB_NO_MITSHM=1" ;;
    tickprobe-model) echo "the model: next 15.625 ms tick + the paint measured there" ;;
    tickprobe-paint) echo "the paint there: ship tick due → first damage report" ;;
    tickprobe-wait) echo "the wait there: press → ship tick due (uniform: 7.81 / 14.84 / 15.47 / 7.81)" ;;
    tickprobe-shm) echo "the same with Qt's shared-memory images" ;;
    tickprobe-shm-model) echo "the model: next tick + the paint measured there" ;;
    tickprobe-shm-paint) echo "the paint there" ;;
    tickprobe-shm-wait) echo "the wait there" ;;
    floor) echo "zeltor-floor --keys (plain xcb)" ;;
    floor-model) echo "the model: next 15.625 ms tick + the floor's paint" ;;
    floor-paint) echo "the floor's paint: tick due → first damage report" ;;
    floor-wait) echo "the floor's wait: press → tick due" ;;
    esac
}

results=$WORK/latency
# The virtual pad's FIFO, held open both ways by this shell, so that Zeltor's reading end never
# sees the stream end while no probe writes.
pad_fifo=$WORK/pad
mkfifo "$pad_fifo"
exec {pad_fd}<>"$pad_fifo"
: >"$results"
machine
echo "rounds: $rounds, $presses presses each"
start_x
for ((round = 1; round <= rounds; round++)); do
    for name in $targets; do
        log=$WORK/$name.$round
        # shellcheck disable=SC2046
        start_program "$log" $(command_of "$name")
        poll 60 target_window "$name" || die "$name: no window: $(head -n 5 "$log.err")"
        # Settled first: the first second of a program is its start-up.
        sleep 1
        probe_pad=""
        [ "$name" != zeltor-pad ] || probe_pad=$pad_fifo
        # shellcheck disable=SC2046
        ZELTOR_PROBE_PAD=$probe_pad "$probe" "$WID" $(place_of "$name") "$presses" \
            "$((RANDOM * 32768 + RANDOM))" >"$log.probe" ||
            die "$name: the probe failed: $(tail -n 3 "$log.probe")"
        stop_program
        summarise "$name" "$round" "$log.probe" "$log" | tee -a "$results"
    done
done

echo
echo "| window | presses (lost) | min | median | p95 | p99 | mean |"
echo "|---|---|---|---|---|---|---|"
awk '!seen[$1]++ { print $1 }' "$results" | while read -r name; do
    awk -v n="$name" -v label="$(label_of "$name")" '
        function med(a, k,   i, j, t) {
            for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        function cell(a, k,   lo, hi, i) {
            lo = a[1]; hi = a[1]
            for (i = 2; i <= k; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
            return k > 1 ? sprintf("%.2f ms (%.2f–%.2f)", med(a, k), lo, hi) : sprintf("%.2f ms", a[1])
        }
        $1 == n { k++; count += $3; lost += $4; lo[k] = $5; md[k] = $6; p95[k] = $7; p99[k] = $8; mn[k] = $9 }
        END {
            printf "| %s | %d (%d) | %s | %s | %s | %s | %s |\n", label, count, lost, cell(lo, k), cell(md, k),
                cell(p95, k), cell(p99, k), cell(mn, k)
        }' "$results"
done
