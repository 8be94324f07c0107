#!/usr/bin/env bash
# Another program destroying the window mid-game (xdotool windowclose) ends the program with
# status 0, as closing the window does.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game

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
echo "PASS"
