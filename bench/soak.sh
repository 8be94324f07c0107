#!/usr/bin/env bash
# Soak: the real program under Xvfb for SOAK_S seconds (default 600) with random input: keys
# pressed and arrows held, bursts of repeats, START clicked, the window resized, minimised and
# restored. It ends with CLOSE and reports the exit status, any crash, and the resident memory
# at the start, after the first minute and at the end, and every SOAK_SAMPLE_S seconds (default
# 300) a line with the resident memory split into heap and other anonymous memory (RssAnon),
# mapped files (RssFile) and shared memory, and with SOAK_HEAP=1 the C heap's own count of the
# bytes in use and held from the system (malloc_stats through gdb, a pause of a few ms), to tell
# a leak (in use grows) from a heap that only holds more than it uses.
#   bench/soak.sh [GAME] [SECONDS]     defaults build/zeltor and SOAK_S or 600
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
game=${1:-$root/build/zeltor}
soak_s=${2:-${SOAK_S:-600}}
[ -x "$game" ] || die "no game at $game (build it first)"

# Memory is compared with the window as it started: its own size, on screen. A window left
# larger by the last resize holds a larger backing store, which is no growth.
settled_rss() {
    {
        xdotool windowmap "$WID"
        xdotool windowsize "$WID" 502 448
    } >/dev/null 2>&1 || true
    sleep 1
    memory_kb "$PROGRAM_PID" VmRSS
}

machine
start_x
start_program "$WORK/game.log" "$game"
wait_for_window
rss_start=$(settled_rss)
rss_minute=""
sample_s=${SOAK_SAMPLE_S:-300}
next_sample=$sample_s
# One line of figures at `elapsed` seconds, after settled_rss.
sample() {
    local elapsed=$1 heap=""
    if [ "${SOAK_HEAP:-0}" = 1 ] && command -v gdb >/dev/null; then
        gdb -q -batch -p "$PROGRAM_PID" -ex 'call (void) malloc_stats()' >/dev/null 2>&1 || true
        # malloc_stats writes to the program's standard error: the last "Total" block.
        heap=$(awk '/^Total \(incl. mmap\):/ { t = 1; next } t && /system bytes/ { s = $4 }
                    t && /in use bytes/ { u = $5; t = 0 } END { if (s) printf " heap in use %d kB of %d kB", u / 1024, s / 1024 }' \
            "$WORK/game.log.err")
    fi
    echo "soak: at $elapsed s: VmRSS $(memory_kb "$PROGRAM_PID" VmRSS) kB: RssAnon" \
        "$(memory_kb "$PROGRAM_PID" RssAnon), RssFile $(memory_kb "$PROGRAM_PID" RssFile)," \
        "RssShmem $(memory_kb "$PROGRAM_PID" RssShmem) kB;$heap"
}
sample 0
echo "soak: $soak_s s of random input; resident memory at start $rss_start kB"

ended_early=""
alive() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
}
pick() {
    local choices=("$@")
    echo "${choices[RANDOM % ${#choices[@]}]}"
}
# No Tab: it can take the focus to CLOSE, which the space bar then presses, ending the soak.
keys_to_press=(Left Right Up Down space s S Return Escape a z 1 F1 shift+s ctrl+s)
arrows=(Left Right Up Down)
actions=0
begin=$SECONDS
while [ $((SECONDS - begin)) -lt "$soak_s" ]; do
    alive || { ended_early=$((SECONDS - begin)); break; }
    if [ -z "$rss_minute" ] && [ $((SECONDS - begin)) -ge 60 ]; then
        rss_minute=$(settled_rss)
        echo "soak: resident memory after the first minute $rss_minute kB"
        sample 60
    fi
    if [ $((SECONDS - begin)) -ge "$next_sample" ]; then
        settled_rss >/dev/null
        sample "$next_sample"
        next_sample=$((next_sample + sample_s))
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

if [ -z "$ended_early" ] && alive; then
    # Also puts CLOSE back on screen, where it belongs.
    rss_end=$(settled_rss)
    click_close
    poll 30 sh -c "! kill -0 $PROGRAM_PID 2>/dev/null" || true
else
    ended_early=${ended_early:-$((SECONDS - begin))}
    rss_end=""
fi
if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    echo "soak: the program did not end after CLOSE"
fi
stop_program
status=$PROGRAM_STATUS

echo "soak: $actions actions in $((SECONDS - begin)) s"
if [ -n "$ended_early" ]; then
    echo "soak: the program ended after $ended_early s, before CLOSE, with status $status;" \
        "its last words: $(tail -n 5 "$WORK/game.log.err" | tr '\n' ' ')"
else
    echo "soak: exit status $status after CLOSE"
fi
echo "soak: resident memory start $rss_start kB, after 1 min ${rss_minute:-n/a} kB, end ${rss_end:-n/a} kB"
if [ -n "$rss_minute" ] && [ -n "$rss_end" ]; then
    echo "soak: growth after the first minute $((rss_end - rss_minute)) kB (goal under 1024 kB)"
fi
[ -z "$ended_early" ] && [ "$status" -eq 0 ]
