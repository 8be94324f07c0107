#!/usr/bin/env bash
# A real game recorded and shown again. A few seconds of play with xdotool under --record,
# held up once on the way (SIGSTOP for half a second, which the recording keeps as a stall),
# then CLOSE: the recording ends with the window's own final state, which the scenario runner's
# dump of the recording matches to the last digit. While held up the window's frame stands
# still: --replay of the recording up to the stall ends on that frame, pixel for pixel. Then
# --replay of the whole recording, the player's keys left out, ends at its CLOSE with status 0
# and the recorded state.
# Usage: record_replay.sh ZELTOR ZELTOR_SIM
source "$(dirname "$0")/lib.sh" "$1"
SIM=$2
RECORDING=$WORK/game.zsim
start_x
# Away from the window: a button under the pointer is drawn lit.
xdotool mousemove 1000 750

# play KEY...: each key held for a moment, then the space bar.
play() {
    local key
    for key in "$@"; do
        xdotool keydown "$key"
        sleep 0.15 # how long the key is held, not a wait for anything
        xdotool keyup "$key" key space
    done
}

# Records a game; the frame seen during the stall lands in $WORK/held.miff.
record() {
    rm -f "$RECORDING"
    start_game --record "$RECORDING"
    xdotool key s
    play Up Up Left Right Left Right
    # No key on its way, so that the frame shows every event before the stall.
    sleep 0.3
    kill -STOP "$GAME_PID"
    shot
    cp "$WORK/shot.miff" "$WORK/held.miff"
    sleep 0.5 # the length of the stall, not a wait for anything
    kill -CONT "$GAME_PID"
    play Down Right Up
    local status
    status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
    [ "$status" = 0 ] || fail "exit status $status after CLOSE with --record"
    ! grep -q "^zeltor:" "$WORK/game.log" || fail "the recording game said: $(cat "$WORK/game.log")"
}

# --replay of the recording up to its stall, ended with a dump: once the dump is out, its last
# frame must be the frame held during the stall. False when it is not.
replay_to_the_stall() {
    # The SIGSTOP's stall is the longest: a slow start may have stalls of its own.
    local at
    at=$(awk '$1 == "stall" && $2 + 0 > longest { longest = $2 + 0; at = NR } END { print at }' "$RECORDING")
    [ -n "$at" ] || fail "the stall is not in the recording"
    head -n $((at - 1)) "$RECORDING" >"$WORK/to-stall.zsim"
    echo dump >>"$WORK/to-stall.zsim"
    open_game --replay "$WORK/to-stall.zsim"
    poll 60 test -s "$WORK/game.out" || fail "the replay up to the stall never reached its end"
    held() {
        shot
        [ "$(compare -metric AE "$WORK/held.miff" "$WORK/shot.miff" null: 2>&1)" = 0 ]
    }
    local shown=0
    poll 10 held && shown=1
    local status
    status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
    [ "$status" = 0 ] || fail "the replay up to the stall exited with status $status at CLOSE"
    [ "$shown" = 1 ]
}

# SIGSTOP may land in the middle of an event, before the window has drawn it: then the frame
# held is one event behind the recording, and the game is recorded again. A replay that draws another frame than the game did shows on
# every try.
tries=1
record
until replay_to_the_stall; do
    [ "$tries" -lt 3 ] || fail "the replay's last frame up to the stall is not the frame held then, $tries times"
    echo "the replay's frame at the stall differs; recording again"
    tries=$((tries + 1))
    record
done
echo "the replay up to the stall ended on the frame held during the stall"

# The recording: its seed first, the stall, its final state as a comment before CLOSE.
grep -m1 -v '^#' "$RECORDING" | grep -qE '^seed [0-9]+$' || fail "the recording does not start with its seed"
[ "$(tail -n 1 "$RECORDING")" = "click close" ] || fail "the recording does not end with CLOSE"
grep -qE '^stall [0-9.]+$' "$RECORDING" || fail "the stall is not in the recording"
recorded=$(tail -n 2 "$RECORDING" | head -n 1 | sed -n 's/^# //p')
[ -n "$recorded" ] || fail "no final state in the recording"
grep -q '"GameoverFlag":false,' <<<"$recorded" || fail "the game was not in play: $recorded"
echo "recorded $(wc -l <"$RECORDING") lines, $(wc -c <"$RECORDING") bytes"

# The runner plays it to the same state.
simulated=$("$SIM" "$RECORDING") || fail "zeltor-sim refused the recording"
[ "$simulated" = "$recorded" ] ||
    fail "the runner's dump differs from the recorded state:"$'\n'"$simulated"$'\n'"$recorded"

# The whole replay, with keys that must not steer it (the viewer's keys are replay_controls.sh's).
open_game --replay "$RECORDING"
for _ in 1 2 3; do xdotool key Down Up s; done
poll 120 test -s "$WORK/status" || fail "the replay did not end at the recording's CLOSE"
[ "$(cat "$WORK/status")" = 0 ] || fail "the replay exited with status $(cat "$WORK/status")"
[ "$(cat "$WORK/game.out")" = "$recorded" ] ||
    fail "the replay's state differs from the recorded one:"$'\n'"$(cat "$WORK/game.out")"
echo "PASS"
