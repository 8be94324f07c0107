#!/usr/bin/env bash
# The latency probe and the floor of bench/ measure what bench/latency.sh says they do: with an
# arrow key held, zeltor-floor --keys moves its sprite in steps of 13 pixels that way and never
# otherwise, and zeltor-keyprobe finds every such move, in the key's direction, and counts a
# press that moves nothing as lost instead of timing it.
#   probes.sh ZELTOR_FLOOR ZELTOR_KEYPROBE
set -euo pipefail
FLOOR=$1
PROBE=$2
WORK=$(mktemp -d)
FLOOR_PID=""

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xserver.sh"

cleanup() {
    if [ -n "$FLOOR_PID" ]; then
        kill -CONT "$FLOOR_PID" 2>/dev/null || true
        kill "$FLOOR_PID" 2>/dev/null || true
        wait "$FLOOR_PID" 2>/dev/null || true
    fi
    stop_private_x
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_private_x "$WORK" || fail "no private X server"
"$FLOOR" --keys >"$WORK/floor.out" 2>"$WORK/floor.err" &
FLOOR_PID=$!
WID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zeltor floor$' | head -n 1) ||
    fail "no window titled Zeltor floor"
grep -Eq '^grid due_ns=[0-9]+$' "$WORK/floor.out" || fail "the floor told no tick grid"

# Twenty presses from the sprite's start place, 192, 336.
timeout 120 "$PROBE" "$WID" 192 336 20 7 >"$WORK/probe.out" || fail "the probe failed: $(tail -n 3 "$WORK/probe.out")"
[ "$(tail -n 1 "$WORK/probe.out")" = "presses=20 lost=0 restarts=1" ] ||
    fail "not twenty presses found: $(tail -n 1 "$WORK/probe.out")"
# Each move goes the key's way by whole steps (more than one only if the probe was held up past
# a tick before it let the key go), from where the last one ended or further the same way.
awk '
    /^press / {
        for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        n++; d = v["to_x"] - v["from_x"]; way = v["key"] == "left" ? -1 : 1
        if (d * way <= 0 || d % 13 != 0) { print "press " n ": " v["key"] " moved it by " d; bad = 1 }
        if (n > 1 && (v["from_x"] - last) * lastWay < 0) { print "press " n ": it moved back between presses"; bad = 1 }
        if ((v["from_x"] - 192) % 13 != 0) { print "press " n ": it stood off its steps, at " v["from_x"]; bad = 1 }
        if (!(v["latency_ms"] > 0 && v["latency_ms"] < 250)) { print "press " n ": latency " v["latency_ms"]; bad = 1 }
        if (v["key"] == "left") lefts++; else rights++
        last = v["to_x"]; lastWay = way
    }
    END {
        if (n != 20) { print n " press lines"; bad = 1 }
        if (!lefts || !rights) { print "the probe pressed one way only"; bad = 1 }
        exit bad
    }' "$WORK/probe.out" >"$WORK/check" || fail "$(cat "$WORK/check")"

# A program that does not answer: no damage comes, and both presses are lost, not timed.
now_at=$(awk '/^press / { sub(/.*to_x=/, ""); x = $1 } END { print x }' "$WORK/probe.out")
kill -STOP "$FLOOR_PID"
if timeout 120 "$PROBE" "$WID" "$now_at" 336 2 7 >"$WORK/stopped.out"; then
    fail "presses to a stopped program counted as shown"
fi
grep -q '^press ' "$WORK/stopped.out" && fail "a press to a stopped program was timed"
grep -Eq '^presses=0 lost=2 ' "$WORK/stopped.out" || fail "not two lost presses: $(tail -n 1 "$WORK/stopped.out")"
echo "PASS"
