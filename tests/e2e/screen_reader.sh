#!/usr/bin/env bash
# A screen reader over AT-SPI reads the three score boxes but cannot rewrite them, as the
# keyboard cannot: each reports read-only and not editable, offers no editing, and after a
# SetTextContents and an InsertText still shows its digits, on the bus and on screen. CLOSE then ends the program
# with status 0. Run under dbus-run-session, whose bus starts the accessibility bus on demand.
# Usage: screen_reader.sh ZELTOR
source "$(dirname "$0")/lib.sh" "$1"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run under dbus-run-session"
start_x
# Qt's bridge to AT-SPI, whether or not a screen reader has asked for it yet.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_game

/usr/bin/python3 "$(dirname "$0")/screen_reader.py" || fail "a screen reader could edit a box"

# The boxes on screen still hold only their digits: no letter of "zzabc" shows.
shot
for box in "440 64" "440 136" "440 224"; do
    read -r x y <<<"$box"
    dark=$(convert "$WORK/shot.miff" -crop "57x25+$x+$y" +repage -threshold 50% -negate \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$dark" -lt 60 ] || fail "the box at $x, $y shows more than a digit ($dark dark pixels)"
done

status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
[ "$status" = 0 ] || fail "exit status $status after CLOSE"
echo "PASS"
