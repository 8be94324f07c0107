#!/usr/bin/env bash
# Left alone after S, the ship is hit again and again until "GAME OVER" shows in red; the
# program still answers: S starts a new game, and CLOSE ends it with status 0.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game

# "GAME OVER" is the only red in its label's rectangle, and the ship's explosion covers the
# ship's start place with far more red than the ship's own flame.
gameover_red() { count_colour 80 168 281 65 '#FF0000'; }
crashed() { [ "$(count_colour 192 336 41 51 '#FF0000')" -gt 400 ]; }

shot
[ "$(gameover_red)" -eq 0 ] || fail "GAME OVER before any game"
crashed && fail "the ship explodes before any game"

xdotool key s
crashes=0
in_crash=no
deadline=$((SECONDS + 600))
while :; do
    shot
    if crashed; then
        [ "$in_crash" = yes ] || crashes=$((crashes + 1))
        in_crash=yes
    else
        in_crash=no
    fi
    [ "$(gameover_red)" -gt 500 ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "no GAME OVER after $crashes crashes"
done
[ "$crashes" -ge 1 ] || fail "GAME OVER without a crash seen"
echo "crashes seen: $crashes"

kill -0 "$GAME_PID" || fail "the game ended at GAME OVER"
xdotool search --onlyvisible --name '^Zeltor$' >/dev/null || fail "the window went at GAME OVER"
xdotool key s
restarted() {
    shot
    [ "$(gameover_red)" -eq 0 ]
}
poll 60 restarted || fail "S after GAME OVER started no new game"

status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
[ "$status" = 0 ] || fail "exit status $status after CLOSE"
echo "PASS"
