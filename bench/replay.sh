#!/usr/bin/env bash
# Replays of a long recording: writes one of SIZE_MB megabytes (default 200: keys and
# one-millisecond advances, about three hours of clock), then takes the peak memory (VmHWM, as
# /usr/bin/time reports it) of zeltor-sim playing it through, and of zeltor --replay checking it
# and opening its window, closed at once with CLOSE; beside them the same --replay of a
# recording of a few lines, the program's usual size. With OTHER set to another build's zeltor,
# that one's --replay is measured on the same file in the same run.
#   bench/replay.sh [BUILD]      default build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
game=$build/zeltor
sim=$build/zeltor-sim
size_mb=${SIZE_MB:-200}
need_built "$game" "$sim"
[ -x /usr/bin/time ] || die "no /usr/bin/time (Debian package time)"

machine
big=$WORK/big.zsim
{
    printf 'seed 5\nclick start\n'
    head -n $((size_mb * 4000000 / 38)) < <(yes $'keydown 37\nadvance 1\nkeyup 37\nadvance 1')
    printf 'dump\n'
} >"$big"
small=$WORK/small.zsim
printf 'seed 5\nclick start\nadvance 1000\nkeydown 37\nadvance 1000\n' >"$small"
echo "recording: $(wc -c <"$big") bytes, $(wc -l <"$big") lines"

# peak_kb LOG: the maximum resident set size that /usr/bin/time -v wrote to LOG.
peak_kb() {
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"
}

start=$(now_ns)
/usr/bin/time -v -o "$WORK/sim.time" "$sim" "$big" >/dev/null
echo "zeltor-sim through it: $((($(now_ns) - start) / 1000000)) ms, peak $(peak_kb "$WORK/sim.time") kB"

start_x
# replay ZELTOR FILE: --replay until its window shows, then CLOSE.
replay() {
    local program=$1 file=$2 log=$WORK/replay
    rm -f "$log.time"
    start_program "$log" /usr/bin/time -v -o "$log.time" "$program" --replay "$file"
    poll 600 window_shown || die "$program: no window: $(cat "$log.err")"
    local shown_ms=$((($(now_ns) - PROGRAM_START_NS) / 1000000))
    click_close
    poll 60 test -s "$log.time" || die "$program: the replay did not end at CLOSE"
    wait "$PROGRAM_PID" || die "$program: exit status $?"
    PROGRAM_PID=""
    echo "$program --replay $(basename "$file"): window after $shown_ms ms, peak $(peak_kb "$log.time") kB"
}
for program in "$game" ${OTHER:+"$OTHER"}; do
    replay "$program" "$small"
    replay "$program" "$big"
done
