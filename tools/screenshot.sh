#!/usr/bin/env bash
# Takes the README's screenshot from the real program: starts the game in a private Xvfb, presses
# S, waits until enemies are on the field with no explosion showing, and saves the window's client
# area as a PNG.
#   tools/screenshot.sh [GAME] [OUTPUT]      defaults: build/zeltor, docs/screenshot.png
# ENEMIES (default 3) sets how many enemies must be in sight.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/zeltor}
output=${2:-$root/docs/screenshot.png}
enemies=${ENEMIES:-3}

[ -x "$game" ] || { echo "screenshot.sh: no game at $game (build it first)" >&2; exit 1; }

work=$(mktemp -d)
game_pid=
source "$root/tools/xserver.sh"
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    stop_private_x
    rm -rf "$work"
}
trap cleanup EXIT

die() {
    echo "screenshot.sh: $*" >&2
    exit 1
}

# How many pixels of an image have exactly this colour.
count_colour() {
    convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# Magenta belongs to the enemies alone; red to the ship's flame, the beam and a few stars, until
# an explosion floods the field with it.
magenta='#FF00FF'
red='#FF0000'
per_enemy=$(count_colour "$root/assets/enemy.bmp" "$magenta")
calm_red=$(($(count_colour "$root/assets/ship.bmp" "$red") + $(count_colour "$root/assets/beem.bmp" "$red") +
    $(count_colour "$root/assets/starfield.bmp" "$red")))
wanted=$((enemies * per_enemy * 9 / 10))

start_private_x "$work" || die "no private X server"

# In a session of its own: tools/xserver.sh says why.
setsid "$game" </dev/null >"$work/game.log" 2>&1 &
game_pid=$!
window=
deadline=$((SECONDS + 60))
until window=$(xdotool search --all --onlyvisible --pid "$game_pid" --name '^Zeltor$' 2>/dev/null | head -n1) &&
    [ -n "$window" ]; do
    [ "$SECONDS" -lt "$deadline" ] || die "no game window appeared: $(cat "$work/game.log")"
    sleep 0.2
done

timeout 30 xdotool windowfocus --sync "$window" || die "could not give the game the keyboard"
xdotool key s

shot=$work/shot.png
deadline=$((SECONDS + 120))
while :; do
    [ "$SECONDS" -lt "$deadline" ] || die "never saw $enemies enemies without an explosion"
    import -window "$window" "$shot"
    if [ "$(count_colour "$shot" "$magenta")" -ge "$wanted" ] &&
        [ "$(count_colour "$shot" "$red")" -le "$calm_red" ]; then
        break
    fi
    sleep 0.1
done

mkdir -p "$(dirname "$output")"
convert "$shot" -strip "$output"
echo "screenshot.sh: wrote $output ($(identify -format '%wx%h' "$output"))"
