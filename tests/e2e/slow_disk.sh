#!/usr/bin/env bash
# A disk that takes 100 ms for every write of the recording (SlowDisk.cpp, preloaded into the
# game): the game does not run at the disk's pace, and a signal ends it within its bound. Three
# seconds of play with the disk that slow hold hardly a `stall` (with a write on the window's
# thread, most lines were stalls), and SIGTERM ends the program within 2 seconds (it took 17)
# with a whole recording that the scenario runner plays through. A disk that does not answer at
# all delays that end no further.
# Usage: slow_disk.sh ZELTOR ZELTOR_SIM SLOW_DISK_LIBRARY
source "$(dirname "$0")/lib.sh" "$1"
SIM=$2
SLOW_DISK=$3
RECORDING=$WORK/game.zsim
start_x
xdotool mousemove 1000 750

# The sanitizers' runtime would rather come first; the stand-in only wraps write().
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 LD_PRELOAD=$SLOW_DISK \
    ZELTOR_SLOW_DISK_MS=100 start_game --record "$RECORDING"
xdotool key s
end=$((SECONDS + 3))
while [ "$SECONDS" -lt "$end" ]; do
    xdotool keydown Left key space
    sleep 0.2 # how long the key is held, not a wait for anything
    xdotool keyup Left keydown Right key space
    sleep 0.2
    xdotool keyup Right
done
signalled=$(date +%s%N)
kill -TERM "$GAME_PID"
poll 60 test -s "$WORK/status" || fail "the game did not end after SIGTERM"
took=$((($(date +%s%N) - signalled) / 1000000))
status=$(cat "$WORK/status")
[ "$status" = 0 ] || fail "exit status $status after SIGTERM; said: $(cat "$WORK/game.log")"
[ "$took" -le 2000 ] || fail "SIGTERM took $took ms to end the game on the slow disk"

lines=$(grep -c . "$RECORDING")
stalls=$(grep -c '^stall ' "$RECORDING" || true)
echo "note: $lines lines, $stalls stalls; SIGTERM ended the game in $took ms"
# A loaded machine serves a timer late now and then; the disk's pace made most lines stalls.
[ "$lines" -ge 30 ] || fail "only $lines lines in three seconds of play"
[ $((stalls * 10)) -le "$lines" ] || fail "$stalls of $lines lines are stalls: the game ran at the disk's pace"
[ "$(tail -n 1 "$RECORDING")" = unload ] || fail "the recording does not end with the frame's close"
"$SIM" "$RECORDING" >/dev/null || fail "the runner refuses the recording"

# A disk that does not answer at all (a hung network mount: a minute a write): the window plays
# on, and SIGTERM still ends the program within its bound, saying what became of the recording.
# The bound is 2 s; a second more for a loaded machine.
rm -f "$RECORDING"
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 LD_PRELOAD=$SLOW_DISK \
    ZELTOR_SLOW_DISK_MS=60000 start_game --record "$RECORDING"
xdotool key s
sleep 1 # a second of play, not a wait for anything
signalled=$(date +%s%N)
kill -TERM "$GAME_PID"
poll 60 test -s "$WORK/status" || fail "the game did not end after SIGTERM"
took=$((($(date +%s%N) - signalled) / 1000000))
status=$(cat "$WORK/status")
[ "$status" = 0 ] || fail "exit status $status after SIGTERM on a hung disk"
[ "$took" -le 3000 ] || fail "SIGTERM took $took ms to end the game on a hung disk"
[ "$(grep '^zeltor:' "$WORK/game.log")" = "zeltor: the disk has not taken the end of $RECORDING in 1500 ms; the recording ends at the last whole line the disk took" ] ||
    fail "on a hung disk the game said: $(cat "$WORK/game.log")"
echo "note: on a hung disk SIGTERM ended the game in $took ms"
echo PASS
