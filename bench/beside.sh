#!/usr/bin/env bash
# This build's zeltor beside another build's (OTHER: the one before a change, say), playing the
# very same game: a seeded recording of SPAN seconds of play (the arrows in turn, shots, S
# again every few seconds) shown with --replay, so that both take the same path and no player
# program's own jitter comes between. The builds take turns for ROUNDS rounds, each in an X
# server of its own; for each run: the CPU time of all the program's threads from
# /proc/PID/task/*/schedstat (nanoseconds, finer than the clock ticks of /proc/PID/stat) over
# the replay's middle, from 1 s after the window shows to SPAN - 1 s, as a share of one core;
# its voluntary context switches a second (its wake-ups); its peak resident memory (VmHWM).
# Then the medians with their spread, and this build's over the other's.
#   OTHER=path/to/zeltor bench/beside.sh [BUILD]     default build-bench
#   ROUNDS (5) and SPAN (20, seconds) set the runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
other=${OTHER:?OTHER names the zeltor to measure beside this build}
rounds=${ROUNDS:-5}
span=${SPAN:-20}
need_built "$build/zeltor" "$other"

# SPAN seconds and more of play from seed 45, in steps of 100 ms of clock.
recording=$WORK/play.zsim
{
    echo "seed 45"
    for ((t = 0; t < (span + 5) * 10; t++)); do
        case $((t % 40)) in
        0) printf 'keydown 83\nadvance 5\nkeyup 83\nadvance 95\n' ;;
        5 | 25) printf 'keydown 37\nadvance 100\n' ;;
        8 | 28) printf 'keyup 37\nkeydown 32\nadvance 5\nkeyup 32\nadvance 95\n' ;;
        15 | 35) printf 'keydown 39\nadvance 100\n' ;;
        18 | 38) printf 'keyup 39\nkeydown 32\nadvance 5\nkeyup 32\nadvance 95\n' ;;
        *) printf 'advance 100\n' ;;
        esac
    done
    echo "click close"
} >"$recording"

cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'
}
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}

results=$WORK/results
: >"$results"
machine
echo "rounds: $rounds, $span s each; OTHER=$other"
start_x
for ((round = 1; round <= rounds; round++)); do
    for name in this other; do
        program=$build/zeltor
        [ "$name" = this ] || program=$other
        start_program "$WORK/$name.$round" "$program" --replay "$recording"
        wait_for_window
        sleep 1
        c0=$(cpu_ns "$PROGRAM_PID")
        s0=$(switches "$PROGRAM_PID")
        t0=$(now_ns)
        sleep $((span - 2))
        c1=$(cpu_ns "$PROGRAM_PID")
        s1=$(switches "$PROGRAM_PID")
        t1=$(now_ns)
        hwm=$(memory_kb "$PROGRAM_PID" VmHWM)
        stop_program
        awk -v n="$name" -v r="$round" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v ns=$((t1 - t0)) -v hwm="$hwm" \
            'BEGIN { printf "%s %d %.3f %.1f %.2f\n", n, r, 100 * c / ns, s / (ns / 1e9), hwm / 1024 }' |
            tee -a "$results"
    done
done

echo
echo "| build | CPU (% of a core) | wake-ups a second | peak RSS |"
echo "|---|---|---|---|"
for name in this other; do
    row="| $name"
    for column in 3 4 5; do
        values=$(awk -v n="$name" -v c="$column" '$1 == n { print $c }' "$results")
        row="$row | $(median <<<"$values") ($(sort -g <<<"$values" | head -n 1)–$(sort -g <<<"$values" | tail -n 1))"
    done
    echo "$row |"
done
awk '$1 == "this" { c[$2] = $3; m[$2] = $5 } $1 == "other" { d[$2] = $3; n[$2] = $5 }
    END { for (r in c) print c[r] / d[r], m[r] - n[r] }' "$results" | sort -g >"$WORK/ratios"
echo "this ÷ other, CPU per round: $(awk '{ printf "%.3f ", $1 }' "$WORK/ratios")(median $(awk '{ print $1 }' "$WORK/ratios" | median))"
echo "this − other, peak RSS per round (MB): $(awk '{ printf "%.2f ", $2 }' "$WORK/ratios")"
