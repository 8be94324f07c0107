#!/usr/bin/env bash
# A whole game at a device pixel ratio (QT_SCALE_FACTOR, the second argument) leaves the field as
# it was before START: once the enemies of a game left one-device-pixel streaks on the sky at 1.2,
# 1.3 and 1.33. A seeded game (a recording made here, shown with --replay) steers, fires and is
# hit three times; when "GAME OVER" shows, the field outside its label is the field before START
# pixel for pixel, and the score column's captions show. With E2E_SHOTS set to a folder, the
# screenshots before START and after GAME OVER stay there.
source "$(dirname "$0")/lib.sh" "$1"
RATIO=$2
export QT_SCALE_FACTOR=$RATIO
start_private_x "$WORK" 1600x1200x24 || fail "no private X server"

# A logical coordinate of the window in device pixels.
dev() { awk -v v="$1" -v r="$RATIO" 'BEGIN { printf "%d", v * r + 0.5 }'; }

# Five seconds before START, then left and right in turn with a shot after each, until the third
# crash has ended the game, and a few seconds of "GAME OVER".
{
    echo "seed 5"
    echo "advance 5000"
    echo "keydown 83"
    echo "keyup 83"
    at=5000
    for ((i = 0; i < 30; i++)); do
        key=$((i % 2 ? 39 : 37))
        echo "keydown $key"
        at=$((at + 600))
        echo "advance $at"
        echo "keyup $key"
        echo "keydown 32"
        echo "keyup 32"
        at=$((at + 900))
        echo "advance $at"
    done
    echo "advance $((at + 60000))"
} >"$WORK/game.zsim"

# The inner area of the play field, and "GAME OVER"'s label in it, in device pixels of the
# client area.
field_x=$(dev 18)
field_y=$(dev 10)
field_w=$(($(dev 423) - field_x))
field_h=$(($(dev 415) - field_y))
label_x=$(($(dev 98) - field_x - 2))
label_y=$(($(dev 178) - field_y - 2))
label_x2=$(($(dev 379) - field_x + 2))
label_y2=$(($(dev 243) - field_y + 2))

field_shot() {
    timeout 60 import -window "$WID" "$WORK/window.png"
    convert "$WORK/window.png" -crop "${field_w}x${field_h}+${field_x}+${field_y}" +repage \
        "$WORK/$1.png"
}
colour_count() {
    convert "$WORK/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:
}
ship_shown() {
    field_shot field
    [ "$(colour_count field '#00FF00')" -gt 0 ]
}
gameover_shown() {
    field_shot field
    convert "$WORK/field.png" -crop "$((label_x2 - label_x))x$((label_y2 - label_y))+${label_x}+${label_y}" \
        +repage "$WORK/label.png"
    [ "$(colour_count label '#FF0000')" -gt "$(dev "$(dev 300)")" ]
}
# The field with "GAME OVER"'s label blacked out.
without_label() {
    convert "$WORK/$1.png" -fill black -draw "rectangle $label_x,$label_y,$label_x2,$label_y2" \
        "$WORK/$1-rest.png"
}

open_game --replay "$WORK/game.zsim"
poll 60 ship_shown || fail "the play field was never drawn"
field_shot before
cp "$WORK/window.png" "$WORK/window-before.png"
poll 300 gameover_shown || fail "no GAME OVER"
# Settled: two shots alike.
field_shot after
settled() {
    field_shot again
    [ "$(compare -metric AE "$WORK/after.png" "$WORK/again.png" null: 2>&1 || true)" = 0 ] && return
    cp "$WORK/again.png" "$WORK/after.png"
    return 1
}
poll 30 settled || fail "the field never settled"
cp "$WORK/window.png" "$WORK/window-after.png"
if [ -n "${E2E_SHOTS:-}" ]; then
    mkdir -p "$E2E_SHOTS"
    cp "$WORK/window-before.png" "$E2E_SHOTS/before-$RATIO.png"
    import -window "$WID" "$E2E_SHOTS/after-$RATIO.png"
fi

without_label before
without_label after
stray=$(compare -metric AE "$WORK/before-rest.png" "$WORK/after-rest.png" null: 2>&1 || true)
[ "$stray" = 0 ] || fail "at $RATIO the field after the game differs from the field before START in $stray device pixels"

# The score column's captions: ink inside each label, in the button-text colour.
for label in "440 24 57 41" "440 112 57 25" "440 200 57 25"; do
    read -r x y w h <<<"$label"
    convert "$WORK/window-after.png" -crop "$(($(dev $((x + w))) - $(dev "$x")))x$(($(dev $((y + h))) - $(dev "$y")))+$(dev "$x")+$(dev "$y")" \
        +repage "$WORK/caption.png"
    dark=$(convert "$WORK/caption.png" -colorspace gray -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$dark" -gt "$(dev "$(dev 40)")" ] || fail "at $RATIO the caption at $x, $y shows $dark dark pixels"
done

echo "ratio $RATIO: the field after GAME OVER is the field before START"
