#!/usr/bin/env bash
# Held Left carries the ship in one go from its start place to its left limit; the space bar
# then shows the red beam rising above the ship, and the beam vanishes at the top.
source "$(dirname "$0")/lib.sh" "$1"
start_x
start_game

# The ship starts at pixel 192 of the inner area; its picture's leftmost green sits a few
# pixels in from its left edge.
shot
start_green=$(leftmost_colour 0 330 405 60 '#00FF00')
[ -n "$start_green" ] || fail "no ship at the start"
ship_left() { echo $((192 + $(leftmost_colour 0 330 405 60 '#00FF00') - start_green)); }

xdotool key s
xdotool keydown Left
held_from=$EPOCHREALTIME
last=192
while :; do
    shot
    now=$(ship_left)
    [ "$now" -le "$last" ] || fail "the ship went right, from $last to $now, while Left was held"
    last=$now
    held_for=$(awk -v a="$held_from" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
    # Held for about half a second at least, and longer if the machine is slow.
    if [ "$now" -eq 5 ] && awk -v t="$held_for" 'BEGIN { exit !(t >= 0.5) }'; then break; fi
    awk -v t="$held_for" 'BEGIN { exit !(t < 60) }' || fail "the ship stopped at pixel $now"
done
xdotool keyup Left
shot
[ "$(ship_left)" -eq 5 ] || fail "the ship left its limit after the key-up"

# The beam leaves from the ship's Left + 300 twips, 20 pixels right of the ship's left edge,
# and rises from the ship's top at pixel 336. Enemies pile up at the left wall, so the ship may
# be hit meanwhile: a crashed ship fires nothing for three seconds, and after the third crash
# S starts a new game with the ship back at its start place.
beem_red() { count_colour $(($1 + 15)) 0 15 336 '#FF0000'; }
fired() {
    xdotool key space
    shot
    beem_from=$(ship_left)
    [ "$(beem_red "$beem_from")" -gt 0 ] && return 0
    [ "$(count_colour 80 168 281 65 '#FF0000')" -gt 500 ] && xdotool key s
    return 1
}
poll 60 fired || fail "the space bar showed no beam"
gone() {
    shot
    [ "$(beem_red "$beem_from")" -eq 0 ]
}
poll 60 gone || fail "the beam never vanished"
echo "PASS"
