#!/usr/bin/env bash
# Recordings: plays the real window under --record for PLAY_S seconds (default 60) with a key
# about every fifth of a second (steering, firing, S to start again after GAME OVER), then
# CLOSE; reports the file's size per minute of play. Then repeats that minute's events up to an
# hour of play and times zeltor-sim through it (median of RUNS, default 3), and checks that the
# runner's dump of the real recording is the window's own final state.
#   bench/recording.sh [BUILD]      default build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
game=$build/zeltor
sim=$build/zeltor-sim
play_s=${PLAY_S:-60}
runs=${RUNS:-3}
need_built "$game" "$sim"

machine
start_x
recording=$WORK/minute.zsim
start_program "$WORK/game.log" "$game" --record "$recording"
wait_for_window
timeout 60 xdotool windowfocus --sync "$WID" || die "the window never took the keyboard"
keys=(s Left space Up Right space Down s)
end=$((SECONDS + play_s))
n=0
while [ "$SECONDS" -lt "$end" ]; do
    key=${keys[$((n % ${#keys[@]}))]}
    n=$((n + 1))
    xdotool keydown "$key"
    sleep 0.1
    xdotool keyup "$key"
    sleep 0.1
done
click_close
ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }
poll 60 ended || die "the game did not end at CLOSE"
stop_program

recorded=$(tail -n 2 "$recording" | head -n 1 | sed -n 's/^# //p')
time_ms=$(sed -n 's/^{"time":\([0-9.]*\),.*/\1/p' <<<"$recorded")
[ "$("$sim" "$recording")" = "$recorded" ] || die "the runner's dump differs from the window's state"
bytes=$(wc -c <"$recording")
lines=$(wc -l <"$recording")
awk -v b="$bytes" -v l="$lines" -v t="$time_ms" -v k="$n" 'BEGIN {
    printf "recording: %d keys in %.1f s of play: %d lines, %d bytes; %.1f kB and %d lines a minute\n",
        k, t / 1000, l, b, b / 1000 * 60000 / t, l * 60000 / t }'
echo "  stall lines: $(grep -c '^stall ' "$recording" || true)"

# An hour: the minute's events again and again, between one seed and one dump.
hour=$WORK/hour.zsim
body=$WORK/body.zsim
sed -n '/^seed /,$p' "$recording" | sed '1d' | sed '/^dump$/,$d' >"$body"
repeats=$(awk -v t="$time_ms" 'BEGIN { printf "%d", 3600000 / t + 1 }')
{
    grep -m1 '^seed ' "$recording"
    for ((i = 0; i < repeats; i++)); do cat "$body"; done
    echo dump
} >"$hour"
: >"$WORK/sim_ms"
for ((r = 1; r <= runs; r++)); do
    start=$(now_ns)
    "$sim" "$hour" >"$WORK/hour.out"
    echo $((($(now_ns) - start) / 1000000)) >>"$WORK/sim_ms"
done
hour_ms=$(sed -n 's/^{"time":\([0-9.]*\),.*/\1/p' "$WORK/hour.out")
awk -v t="$hour_ms" -v b="$(wc -c <"$hour")" 'BEGIN {
    printf "an hour of play (%.0f s, %.1f MB):", t / 1000, b / 1e6 }'
echo " zeltor-sim $(median <"$WORK/sim_ms") ms (median of $runs)"

# A month with the window open and no game before that minute: the recorder writes the idle time
# a day a line, as here, and the runner takes no time over days in which no timer is awake.
month=$WORK/month.zsim
{
    grep -m1 '^seed ' "$recording"
    for ((d = 0; d < 30; d++)); do echo "advance 86400000"; done
    cat "$body"
    echo dump
} >"$month"
: >"$WORK/sim_ms"
for ((r = 1; r <= runs; r++)); do
    start=$(now_ns)
    "$sim" "$month" >"$WORK/month.out"
    echo $((($(now_ns) - start) / 1000000)) >>"$WORK/sim_ms"
done
echo "a month idle, then the minute: zeltor-sim $(median <"$WORK/sim_ms") ms (median of $runs)"
