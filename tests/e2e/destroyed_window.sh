#!/usr/bin/env bash
# Another program destroying the window mid-game (xdotool windowclose) ends the program with
# status 0, as closing the window does. Recorded, the close goes on record as the frame's close,
# after the final state, and the replay of the recording ends there too, in that state.
source "$(dirname "$0")/lib.sh" "$1"
RECORDING=$WORK/game.zsim
start_x
start_game --record "$RECORDING"

xdotool key s
enemies_shown() {
    shot
    [ "$(count_colour 0 0 405 405 '#FF00FF')" -gt 0 ]
}
poll 120 enemies_shown || fail "S started no game: no enemy came"

xdotool windowclose "$WID"
poll 60 test -s "$WORK/status" || fail "the program runs on after its window was destroyed"
status=$(cat "$WORK/status")
[ "$status" = 0 ] || fail "exit status $status after the window was destroyed"

[ "$(tail -n 1 "$RECORDING")" = unload ] || fail "the recording does not end with the close"
recorded=$(tail -n 2 "$RECORDING" | head -n 1 | sed -n 's/^# //p')
[ -n "$recorded" ] || fail "no final state before the close"
start_game --replay "$RECORDING"
poll 120 test -s "$WORK/status" || fail "the replay did not end at the recording's close"
[ "$(cat "$WORK/status")" = 0 ] || fail "the replay exited with status $(cat "$WORK/status")"
[ "$(cat "$WORK/game.out")" = "$recorded" ] || fail "the replay's state differs from the recorded one"
echo "PASS"
