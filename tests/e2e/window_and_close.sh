#!/usr/bin/env bash
# The window "Zeltor" appears with its 502 x 448 client area; S starts a game, which brings the
# enemies in; a mouse click on CLOSE ends the program with status 0.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game

read -r width height < <(client_size)
if [ "$width" != 502 ] || [ "$height" != 448 ]; then fail "client area ${width}x${height}, not 502x448"; fi

shot
[ "$(count_colour 0 0 405 405 '#FF00FF')" -eq 0 ] || fail "enemies on the field before START"

xdotool key s
enemies_shown() {
    shot
    [ "$(count_colour 0 0 405 405 '#FF00FF')" -gt 0 ]
}
poll 120 enemies_shown || fail "S started no game: no enemy came"

status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
[ "$status" = 0 ] || fail "exit status $status after CLOSE"
echo "PASS"
