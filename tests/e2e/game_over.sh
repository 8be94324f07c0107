#!/usr/bin/env bash
# A seeded game replayed at its pace from game_over.zsim, the same game every run: S starts it,
# the ship is steered into the enemies and hit three times until "GAME OVER" shows in red; the
# replay ends there in the state the scenario runner gives for the recording, its last frame
# standing still; the program still answers at GAME OVER: the player's S starts a new game, and
# CLOSE ends it with status 0.
# Usage: game_over.sh ZELTOR ZELTOR_SIM
source "$(dirname "$0")/lib.sh" "$1"
SIM=$2
RECORDING=$(dirname "$0")/game_over.zsim
start_x
open_game --replay "$RECORDING"

# "GAME OVER" is the only red in its label's rectangle, and the ship's explosion, wherever the
# ship was hit, adds far more red to the rest of the field than the ship's flame and the red
# stars have (about 200 pixels).
gameover_red() { count_colour 80 168 281 65 '#FF0000'; }
crashed() { [ $(($(count_colour 0 0 405 405 '#FF0000') - $(gameover_red))) -gt 600 ]; }

# The recording's S comes 0.3 s after it starts, its first crash 0.4 s later: the window's first
# shot comes before either, or before the crash on a busy machine.
shot
[ "$(gameover_red)" -eq 0 ] || fail "GAME OVER before any game"
crashed && fail "the ship explodes before any game"

crashes=0
in_crash=no
deadline=$((SECONDS + 60))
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
xdotool search --onlyvisible --name '^Zeltor(: replay .*)?$' >/dev/null || fail "the window went at GAME OVER"
poll 60 test -s "$WORK/game.out" || fail "the replay never reached its dump"
expected=$("$SIM" "$RECORDING") || fail "the scenario runner refused $RECORDING"
[ "$(cat "$WORK/game.out")" = "$expected" ] ||
    fail "the replay ended in another state than the runner's: $(cat "$WORK/game.out")"
shot
[ "$(gameover_red)" -gt 500 ] || fail "GAME OVER went once the replay had ended"

# The replay is over: the window is the player's, and S starts a new game.
xdotool key s
restarted() {
    shot
    [ "$(gameover_red)" -eq 0 ]
}
poll 60 restarted || fail "S after GAME OVER started no new game"

status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
[ "$status" = 0 ] || fail "exit status $status after CLOSE"
echo "PASS"
