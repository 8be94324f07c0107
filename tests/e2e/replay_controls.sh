#!/usr/bin/env bash
# A replay watched with the viewer's keys, as a user drives them: Space pauses (the title says
# so and its time stands still while period steps on), + and - change the speed the title
# names, Right and Left seek five seconds on and back (never before the start), and the replay
# then runs on at 16x to the recording's CLOSE with the recorded final state: the viewer's keys
# never reached the rules.
# Usage: replay_controls.sh ZELTOR RECORDING
source "$(dirname "$0")/lib.sh" "$1"
RECORDING=$2
recorded=$(grep '^# {' "$RECORDING" | tail -n 1 | cut -c3-)
[ -n "$recorded" ] || fail "no recorded state in $RECORDING"
start_x
xdotool mousemove 1000 750

title() {
    xdotool getwindowname "$WID"
}
# title_has TEXT: the title holds TEXT.
title_has() {
    [[ "$(title)" == *"$1"* ]]
}
# The replay's time reached, in whole seconds, as the title says it.
reached() {
    title | sed -n 's/^Zeltor: replay \([0-9]*\):\([0-9]*\) .*/\1 \2/p' |
        awk '{ print $1 * 60 + $2 }'
}
press() {
    xdotool key --window "$WID" "$@"
}

open_game --replay "$RECORDING"
poll 60 title_has ", 1x" || fail "the title does not show the replay: '$(title)'"
title_has " / 0:12, 1x" || fail "the title does not show the recording's length: '$(title)'"

press space
poll 60 title_has ", paused" || fail "Space did not pause: '$(title)'"
paused=$(title)
sleep 1.5 # a time in which a running replay's title would change, not a wait for anything
[ "$(title)" = "$paused" ] || fail "a paused replay went on: '$paused', then '$(title)'"
press period period period
title_has ", paused" || fail "period let the replay run: '$(title)'"

press plus
poll 60 title_has ", 2x, paused" || fail "+ did not double the speed: '$(title)'"
press minus minus
poll 60 title_has ", 0.5x, paused" || fail "- did not halve the speed: '$(title)'"
press plus

before=$(reached)
press Right
poll 60 test "$(reached)" -eq $((before + 5)) || fail "Right did not seek 5 s on: $before, then '$(title)'"
press Left Left Left Left
poll 60 test "$(reached)" -eq 0 || fail "Left did not seek back to the start: '$(title)'"
title_has ", 1x, paused" || fail "a seek changed the speed or the pause: '$(title)'"

echo "paused at the start: $(title)"
press space plus plus plus plus
poll 60 title_has ", 16x" || fail "the replay did not go on at 16x: '$(title)'"
poll 60 test -s "$WORK/status" || fail "the replay did not end at the recording's CLOSE"
[ "$(cat "$WORK/status")" = 0 ] || fail "the replay exited with status $(cat "$WORK/status")"
[ "$(cat "$WORK/game.out")" = "$recorded" ] ||
    fail "the replay's state differs from the recorded one:"$'\n'"$(cat "$WORK/game.out")"
echo "PASS"
