#!/usr/bin/env bash
# Stalls: stops the real window (SIGSTOP) for two seconds in the middle of a game, continues it,
# and counts its timer events around the stall with zeltor-tickprobe's reports. The game must go
# on at its normal pace, with no burst of catch-up ticks after the stall.
#   bench/stall.sh [BUILD]      default build-bench; STALLS (default 3), STALL_S (default 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
probe=$build/bench/zeltor-tickprobe
stalls=${STALLS:-3}
stall_s=${STALL_S:-2}
need_built "$probe"

log=$WORK/probe.log
last_ms() {
    awk -F'[= ]' '/^t_ms=/ { t = $2 } END { printf "%d\n", t }' "$log"
}
reached() {
    [ "$(last_ms)" -ge "$1" ]
}

start_x
start_program "$log" "$probe" --start
wait_for_window
poll 60 reached 3000 || die "the probe did not report"

for ((n = 1; n <= stalls; n++)); do
    kill -STOP "$PROGRAM_PID"
    sleep "$stall_s"
    kill -CONT "$PROGRAM_PID"
    # The report just after the stall, then two seconds of play before the next one.
    stopped_at=$(last_ms)
    poll 60 reached $((stopped_at + stall_s * 1000 + 2500)) || die "no reports after the stall"
done
stop_program

# Around each gap in the reports: the ticks a second before it, the events served in the first
# 100 ms after it (the stall's catch-up), and the ticks in the second after those 100 ms.
awk -F'[= ]' -v stall_ms=$((stall_s * 1000)) '
    /^t_ms=/ { n++; t[n] = $2; ship[n] = $4; enemy[n] = $6 }
    function at(ms, from,   i) { for (i = from; i <= n; i++) if (t[i] >= ms) return i; return n }
    function before(ms, upto,   i) { for (i = upto; i > 1; i--) if (t[i] <= ms) return i; return 1 }
    END {
        for (i = 1; i < n; i++) {
            if (t[i + 1] - t[i] < stall_ms * 0.75) continue
            b = before(t[i] - 1000, i); r = i + 1
            c = at(t[r] + 100, r); e = at(t[c] + 1000, c)
            printf "stall of %.0f ms: before %.1f ship/s %.1f enemy/s; first 100 ms after: %d ship %d enemy; next second %.1f ship/s %.1f enemy/s\n",
                t[r] - t[i],
                (ship[i] - ship[b]) * 1000 / (t[i] - t[b]), (enemy[i] - enemy[b]) * 1000 / (t[i] - t[b]),
                ship[c] - ship[i], enemy[c] - enemy[i],
                (ship[e] - ship[c]) * 1000 / (t[e] - t[c]), (enemy[e] - enemy[c]) * 1000 / (t[e] - t[c])
        }
    }' "$log" | tee "$WORK/stalls"
[ "$(wc -l <"$WORK/stalls")" -eq "$stalls" ] || die "expected $stalls stalls in the reports"
after=$(sed -E 's/.*first 100 ms after: ([0-9]+) ship.*/\1/' "$WORK/stalls" | median)
echo "median: $after ship events in the first 100 ms after a stall (about 7 at the normal pace," \
    "$((stall_s * 64 + 7)) with a catch-up burst)"
