#!/usr/bin/env bash
# The real program with a virtual pad, recorded: a stream of evdev records on the descriptor
# that ZELTOR_PAD_FD names starts a game with Start, takes the ship to its left and right limits
# with the d-pad's hat, shows a beam with the bottom face button; the pad pulled out (its
# stream's end) while it holds left lets go of the arrow; the runner plays the recording to the
# window's own final state.
# Usage: gamepad.sh ZELTOR ZELTOR_SIM
source "$(dirname "$0")/lib.sh" "$1"
SIM=$2
RECORDING=$WORK/game.zsim
start_x
xdotool mousemove 1000 750

# The pad's FIFO: the game gets its reading end; this script holds the writing end, and closing
# it is pulling the pad out. A writer of the moment lets the reading end open without blocking.
mkfifo "$WORK/pad"
sleep 600 >"$WORK/pad" &
opener=$!
exec {pad}<"$WORK/pad"
ZELTOR_PAD_FD=$pad start_game --record "$RECORDING"
exec {writer}>"$WORK/pad"
kill "$opener"
exec {pad}<&-

# pad TYPE CODE VALUE: one evdev record in this machine's layout, then the frame's report.
pad() {
    python3 -c 'import struct, sys
for t, c, v in ((int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])), (0, 0, 0)):
    sys.stdout.buffer.write(struct.pack("llHHi", 0, 0, t, c, v))' "$@" >&"$writer"
}
EV_KEY=1
EV_ABS=3
ABS_HAT0X=16
BTN_SOUTH=304
BTN_START=315

shot
start_green=$(leftmost_colour 0 330 405 60 '#00FF00')
[ -n "$start_green" ] || fail "no ship at the start"
ship_left() { echo $((192 + $(leftmost_colour 0 330 405 60 '#00FF00') - start_green)); }
# The game is not seeded: enemies may end it on the way to a bound, and then Start begins the next
# one; a crash puts the ship back at its start, standing (the field's reset forgets the key held),
# so the hat is pressed afresh while the ship is not there yet.
# at_pixel PIXEL HAT: whether the ship stands at PIXEL, the hat held to HAT (-1 or 1).
at_pixel() {
    shot
    [ "$(ship_left)" -eq "$1" ] && return 0
    [ "$(count_colour 80 168 281 65 '#FF0000')" -gt 500 ] && pad $EV_KEY $BTN_START 1 && pad $EV_KEY $BTN_START 0
    pad $EV_ABS $ABS_HAT0X 0
    pad $EV_ABS $ABS_HAT0X "$2"
    return 1
}

pad $EV_KEY $BTN_START 1
pad $EV_KEY $BTN_START 0
# The limits: 80 and 5280 twips, pixels 5 and 352.
pad $EV_ABS $ABS_HAT0X -1
poll 60 at_pixel 5 -1 || fail "the hat held left left the ship at $(ship_left)"
pad $EV_ABS $ABS_HAT0X 1
poll 60 at_pixel 352 1 || fail "the hat held right left the ship at $(ship_left)"
pad $EV_ABS $ABS_HAT0X 0

# The beam rises from the ship's Left + 300 twips, 20 pixels right of its left edge.
beem_red() { count_colour $(($1 + 15)) 0 15 336 '#FF0000'; }
fired() {
    pad $EV_KEY $BTN_SOUTH 1
    pad $EV_KEY $BTN_SOUTH 0
    shot
    beem_from=$(ship_left)
    [ "$(beem_red "$beem_from")" -gt 0 ] && return 0
    # A crash may come between; after the third, Start again.
    [ "$(count_colour 80 168 281 65 '#FF0000')" -gt 500 ] && pad $EV_KEY $BTN_START 1 && pad $EV_KEY $BTN_START 0
    return 1
}
poll 60 fired || fail "the fire button showed no beam"

# Pulled out while holding left: the arrow's key-up is the last key the recording has.
pad $EV_ABS $ABS_HAT0X -1
exec {writer}>&-
recorded_keys() { grep -E '^key(down|up) ' "$RECORDING" | tail -n 2 | tr '\n' ' '; }
released() { [ "$(recorded_keys)" = "keydown 37 keyup 37 " ]; }
poll 30 released || fail "the pad pulled out held on: $(recorded_keys)"
status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
[ "$status" = 0 ] || fail "exit status $status after CLOSE"
released || fail "keys after the pad was pulled out: $(recorded_keys)"

recorded=$(tail -n 2 "$RECORDING" | head -n 1 | sed -n 's/^# //p')
[ -n "$recorded" ] || fail "no final state in the recording"
grep -q '"ShipDX":0,' <<<"$recorded" || fail "the ship still moves: $recorded"
simulated=$("$SIM" "$RECORDING") || fail "zeltor-sim refused the recording"
[ "$simulated" = "$recorded" ] ||
    fail "the runner's dump differs from the recorded state:"$'\n'"$simulated"$'\n'"$recorded"
echo "PASS"
