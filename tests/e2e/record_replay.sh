#!/usr/bin/env bash
# A real game recorded and shown again. Played with xdotool under --record for at least 30 s
# until "GAME OVER" (three ships lost), held up once on the way (SIGSTOP for half a second, which
# the recording keeps as a stall), then CLOSE: the recording ends with the window's own
# final state, which the scenario runner's dump of the recording matches to the last digit.
# Then --replay shows it at its pace, the player's keys left out: its last frame is the
# recorded last frame, pixel for pixel, its dump is the same state, and CLOSE at the end of
# the recording ends it with status 0.
# Usage: record_replay.sh ZELTOR ZELTOR_SIM
source "$(dirname "$0")/lib.sh" "$1"
SIM=$2
RECORDING=$WORK/game.zsim
start_x
start_game --record "$RECORDING"

gameover_red() { count_colour 80 168 281 65 '#FF0000'; }
game_over() {
    shot
    [ "$(gameover_red)" -gt 500 ]
}

# Steer about near the top, where the enemies come in, and fire now and then.
started=$SECONDS
xdotool key s
xdotool keydown Up
sleep 0.5
xdotool keyup Up
deadline=$((SECONDS + 600))
moves=(Left Right Down Up)
turn=0
until game_over && [ $((SECONDS - started)) -ge 30 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no GAME OVER after 30 s of play"
    if [ "$turn" -eq 8 ]; then
        kill -STOP "$GAME_PID"
        sleep 0.5 # the length of the stall, not a wait for anything
        kill -CONT "$GAME_PID"
    fi
    key=${moves[$((turn % 4))]}
    turn=$((turn + 1))
    xdotool keydown "$key"
    sleep 0.15
    xdotool keyup "$key" key space
done
# The last frame stays still once the game is over: kept for the replay to match, with the
# pointer away from the window, since a button under it is drawn lit.
xdotool mousemove 1000 750
sleep 1
shot
cp "$WORK/shot.miff" "$WORK/final.miff"
# Three more seconds of that frame on record, so the replay shows it long enough to be seen.
recorded_end=$((SECONDS + 3))
reached() { [ "$SECONDS" -ge "$1" ]; }
poll 60 reached "$recorded_end" || fail "the clock stood still"
status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
[ "$status" = 0 ] || fail "exit status $status after CLOSE with --record"
! grep -q "^zeltor:" "$WORK/game.log" || fail "the recording game said: $(cat "$WORK/game.log")"

# The recording: its seed first, its final state as a comment before CLOSE.
grep -m1 -v '^#' "$RECORDING" | grep -qE '^seed [0-9]+$' || fail "the recording does not start with its seed"
[ "$(tail -n 1 "$RECORDING")" = "click close" ] || fail "the recording does not end with CLOSE"
grep -qE '^stall [0-9.]+$' "$RECORDING" || fail "the stall is not in the recording"
recorded=$(tail -n 2 "$RECORDING" | head -n 1 | sed -n 's/^# //p')
[ -n "$recorded" ] || fail "no final state in the recording"
grep -q '"Shipleft":0,' <<<"$recorded" || fail "the game did not lose three ships: $recorded"
grep -q '"GameoverFlag":true,' <<<"$recorded" || fail "the game was not over: $recorded"
time_ms=$(sed -n 's/^{"time":\([0-9.]*\),.*/\1/p' <<<"$recorded")
awk -v t="$time_ms" 'BEGIN { exit !(t >= 30000) }' || fail "only $time_ms ms recorded"
echo "recorded $time_ms ms in $(wc -l <"$RECORDING") lines, $(wc -c <"$RECORDING") bytes"

# The runner plays it to the same state.
simulated=$("$SIM" "$RECORDING") || fail "zeltor-sim refused the recording"
[ "$simulated" = "$recorded" ] ||
    fail "the runner's dump differs from the recorded state:"$'\n'"$simulated"$'\n'"$recorded"

# The replay, with keys that must not steer it.
xdotool mousemove 1000 750
start_game --replay "$RECORDING"
replay_started=$SECONDS
keys_sent=0
matches_final() {
    [ ! -s "$WORK/status" ] || fail "the replay ended before it showed the recorded last frame"
    shot
    if [ "$keys_sent" -lt 5 ]; then
        xdotool key Left space Up s
        keys_sent=$((keys_sent + 1))
    fi
    [ "$(compare -metric AE "$WORK/final.miff" "$WORK/shot.miff" null: 2>&1)" = 0 ]
}
poll $((3 * ${time_ms%.*} / 1000 + 120)) matches_final || fail "the replay never showed the recorded last frame"
echo "the replay showed the last frame after $((SECONDS - replay_started)) s"
poll 120 test -s "$WORK/status" || fail "the replay did not end at the recording's CLOSE"
[ "$(cat "$WORK/status")" = 0 ] || fail "the replay exited with status $(cat "$WORK/status")"
[ "$(cat "$WORK/game.out")" = "$recorded" ] ||
    fail "the replay's state differs from the recorded one:"$'\n'"$(cat "$WORK/game.out")"
echo "PASS"
