#!/usr/bin/env bash
# Soak: the real program under Xvfb for SOAK_S seconds (default 600) with random input: keys
# pressed and arrows held, bursts of repeats, START clicked, the window resized, minimised and
# restored. It ends with CLOSE and reports the exit status, any crash, and the resident memory
# at the start, after the first minute and at the end.
#   bench/soak.sh [GAME] [SECONDS]     defaults build/zeltor and SOAK_S or 600
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
game=${1:-$root/build/zeltor}
soak_s=${2:-${SOAK_S:-600}}
[ -x "$game" ] || die "no game at $game (build it first)"

machine
start_x
start_program "$WORK/game.log" "$game"
wait_for_window
sleep 1
rss_start=$(memory_kb "$PROGRAM_PID" VmRSS)
rss_minute=""
echo "soak: $soak_s s of random input; resident memory at start $rss_start kB"

crashed=""
alive() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
}
pick() {
    local choices=("$@")
    echo "${choices[RANDOM % ${#choices[@]}]}"
}
keys_to_press=(Left Right Up Down space s S Tab Return Escape a z 1 F1 shift+s ctrl+s)
arrows=(Left Right Up Down)
actions=0
begin=$SECONDS
while [ $((SECONDS - begin)) -lt "$soak_s" ]; do
    alive || { crashed=yes; break; }
    if [ -z "$rss_minute" ] && [ $((SECONDS - begin)) -ge 60 ]; then
        rss_minute=$(memory_kb "$PROGRAM_PID" VmRSS)
        echo "soak: resident memory after the first minute $rss_minute kB"
    fi
    roll=$((RANDOM % 100))
    {
        if [ "$roll" -lt 40 ]; then
            keys key --delay 0 "$(pick "${keys_to_press[@]}")"
        elif [ "$roll" -lt 60 ]; then
            arrow=$(pick "${arrows[@]}")
            keys keydown "$arrow"
            sleep "0.$((RANDOM % 9 + 1))"
            xdotool keyup "$arrow"
        elif [ "$roll" -lt 68 ]; then
            keys key --repeat $((RANDOM % 40 + 2)) --delay 10 "$(pick space Left Right s)"
        elif [ "$roll" -lt 78 ]; then
            click_start
        elif [ "$roll" -lt 84 ]; then
            xdotool windowsize "$WID" $((RANDOM % 700 + 200)) $((RANDOM % 600 + 150))
        elif [ "$roll" -lt 88 ]; then
            # With no window manager, minimising is unmapping; restoring maps the window again.
            xdotool windowminimize "$WID" || true
            xdotool windowunmap "$WID"
            sleep "0.$((RANDOM % 9 + 1))"
            xdotool windowmap "$WID"
        else
            sleep 0.3
        fi
    } >/dev/null 2>&1 || true
    actions=$((actions + 1))
done

if [ -z "$crashed" ] && alive; then
    rss_end=$(memory_kb "$PROGRAM_PID" VmRSS)
    # Back to its own size and on screen, so CLOSE is where it belongs.
    xdotool windowmap "$WID" >/dev/null 2>&1 || true
    xdotool windowsize "$WID" 502 448 >/dev/null 2>&1 || true
    sleep 0.5
    click_close
    poll 30 sh -c "! kill -0 $PROGRAM_PID 2>/dev/null" || true
else
    crashed=yes
    rss_end=""
fi
if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    echo "soak: the program did not end after CLOSE"
fi
stop_program
status=$PROGRAM_STATUS

echo "soak: $actions actions in $((SECONDS - begin)) s"
echo "soak: exit status $status${crashed:+ (crashed before the end: $(tail -n 5 "$WORK/game.log.err" | tr '\n' ' '))}"
echo "soak: resident memory start $rss_start kB, after 1 min ${rss_minute:-n/a} kB, end ${rss_end:-n/a} kB"
if [ -n "$rss_minute" ] && [ -n "$rss_end" ]; then
    echo "soak: growth after the first minute $((rss_end - rss_minute)) kB (goal under 1024 kB)"
fi
[ -z "$crashed" ] && [ "$status" -eq 0 ]
