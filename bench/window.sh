#!/usr/bin/env bash
# The real program under Xvfb: time from start to the window on screen, CPU share of one core
# while stopped and while playing, peak memory, the timers' real rates at each enemy pace (the
# score held at 0, 600, 3100 and 5100), idle and with one busy loop per core beside the game,
# and how close each crash countdown of 3000 ms ends to its due time. Medians of repeated runs.
#   bench/window.sh [BUILD]     default build-bench
#   STARTS (5), RUNS (3), CPU_S (10), RATE_RUNS (3), RATE_S (10) and CRASHES (5) set the
#   repeats and spans; STARTS=0 or RUNS=0 leaves that part out, LOADS=idle or LOADS=busy
#   measures the rates under that load only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
game=$build/zeltor
probe=$build/bench/zeltor-tickprobe
starts=${STARTS:-5}
runs=${RUNS:-3}
cpu_s=${CPU_S:-10}
rate_runs=${RATE_RUNS:-3}
rate_s=${RATE_S:-10}
need_built "$game" "$probe"

machine
start_x

# From the moment the program is started to its window being mapped.
: >"$WORK/window_ms"
for ((n = 1; n <= starts; n++)); do
    start_program "$WORK/game.log" "$game"
    wait_for_window
    echo "$WINDOW_MS" >>"$WORK/window_ms"
    stop_program
done
[ "$starts" -eq 0 ] ||
    echo "start to window: $(median <"$WORK/window_ms") ms (runs: $(paste -sd' ' "$WORK/window_ms"))"

# Stopped for CPU_S, then playing for CPU_S with S pressed every second so a lost game restarts.
: >"$WORK/stopped"
: >"$WORK/playing"
: >"$WORK/hwm"
for ((n = 1; n <= runs; n++)); do
    start_program "$WORK/game.log" "$game"
    wait_for_window
    sleep 2
    cpu_share "$PROGRAM_PID" "$cpu_s" >>"$WORK/stopped"
    keys key s
    (while kill -0 "$PROGRAM_PID" 2>/dev/null; do keys key s >/dev/null 2>&1 || true; sleep 1; done) &
    presser=$!
    sleep 1
    cpu_share "$PROGRAM_PID" "$cpu_s" >>"$WORK/playing"
    memory_kb "$PROGRAM_PID" VmHWM >>"$WORK/hwm"
    stop_program
    wait "$presser" 2>/dev/null || true
done
if [ "$runs" -gt 0 ]; then
    echo "CPU stopped: $(median <"$WORK/stopped") % of a core (runs: $(paste -sd' ' "$WORK/stopped"))"
    echo "CPU playing: $(median <"$WORK/playing") % of a core (runs: $(paste -sd' ' "$WORK/playing"))"
    echo "peak memory VmHWM: $(median <"$WORK/hwm" | awk '{ printf "%.1f", $1 / 1024 }') MB" \
        "(runs, kB: $(paste -sd' ' "$WORK/hwm"))"
fi

# The probe's reports from its second second on, RATE_S seconds long.
rates() {
    awk -F'[= ]' -v from=1000 -v to=$((1000 + rate_s * 1000)) '
        /^t_ms=/ && $2 >= from && !a { a = 1; t0 = $2; s0 = $4; e0 = $6 }
        /^t_ms=/ && $2 <= to { t1 = $2; s1 = $4; e1 = $6 }
        END { printf "%.2f %.2f\n", (s1 - s0) * 1000 / (t1 - t0), (e1 - e0) * 1000 / (t1 - t0) }' "$1"
}
reached() {
    awk -F'[= ]' -v ms="$2" '/^t_ms=/ && $2 >= ms { found = 1 } END { exit !found }' "$1"
}
# One busy loop per core beside the game, for the rates under load; BUSY_PIDS to end them.
BUSY_PIDS=()
start_busy() {
    local core
    for ((core = 0; core < $(nproc); core++)); do
        (while :; do :; done) &
        BUSY_PIDS+=($!)
    done
}
stop_busy() {
    local pid
    for pid in "${BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${BUSY_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    BUSY_PIDS=()
}
trap 'stop_busy; cleanup' EXIT

# The probe starts a game and holds the score where the rules set each pace: the enemy tick
# itself writes tmrMoveEnemy.Interval on every tick, 30 ms at 0, 20 at 600, 10 at 3100 and 5 at
# 5100 (which the timer clock makes 15.625 ms, 64 a second).
: >"$WORK/crush"
for load in ${LOADS:-idle busy}; do
    if [ "$load" = busy ]; then start_busy; fi
    for score in 0 600 3100 5100; do
        : >"$WORK/ship.$score"
        : >"$WORK/enemy.$score"
        for ((n = 1; n <= rate_runs; n++)); do
            log=$WORK/probe.$load.$score.$n
            start_program "$log" "$probe" --start --score "$score"
            wait_for_window
            poll 60 reached "$log" $((1000 + rate_s * 1000 + 200)) || die "the probe did not report"
            stop_program
            read -r ship enemy < <(rates "$log")
            echo "$ship" >>"$WORK/ship.$score"
            echo "$enemy" >>"$WORK/enemy.$score"
            grep '^crush ' "$log" >>"$WORK/crush" || true
        done
        case $score in 0) intended=33.33 ;; 600) intended=50 ;; *) intended=64 ;; esac
        awk -v load="$load" -v p="$score" -v s="$(median <"$WORK/ship.$score")" \
            -v e="$(median <"$WORK/enemy.$score")" -v i="$intended" \
            -v runs="$(paste -sd' ' "$WORK/enemy.$score")" 'BEGIN {
            printf "%s, score %4d: ship %.2f/s (intended 64, %+.1f %%), enemy %.2f/s (intended %s, %+.1f %%; runs: %s)\n",
                load, p, s, 100 * (s - 64) / 64, e, i, 100 * (e - i) / i, runs }'
    done
    if [ "$load" = busy ]; then stop_busy; fi
done

# Crashes come by themselves: the probe's ship stands at its start place until the enemies find
# it. Played until CRASHES countdowns have ended (at most two minutes), the rate runs' included.
crashes_wanted=${CRASHES:-5}
crush_lines() {
    [ "$(grep -c '^crush ' "$1")" -ge "$2" ]
}
if [ "$(wc -l <"$WORK/crush")" -lt "$crashes_wanted" ]; then
    log=$WORK/probe.crush
    start_program "$log" "$probe" --start
    wait_for_window
    poll 120 crush_lines "$log" $((crashes_wanted - $(wc -l <"$WORK/crush"))) || true
    stop_program
    grep '^crush ' "$log" >>"$WORK/crush" || true
fi
crushes=$(wc -l <"$WORK/crush")
if [ "$crushes" -gt 0 ]; then
    late=$(sed -E 's/.*late_ms=([-0-9.]+).*/\1/' "$WORK/crush" | median)
    worst=$(sed -E 's/.*late_ms=([-0-9.]+).*/\1/' "$WORK/crush" | sort -g | tail -n 1)
    echo "crash countdown: ends a median $late ms after its due time, at worst $worst ms," \
        "over $crushes crashes (one timer period is 15.625 ms)"
else
    echo "crash countdown: no crash came in two minutes"
fi
