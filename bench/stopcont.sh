#!/usr/bin/env bash
# Stop and continue: GAMES recording games side by side (default 10), each in an X server of its
# own and in play, each stopped with SIGSTOP at a random phase for a random time and continued,
# CYCLES times (default 60). After each continue the game must answer within DEADLINE seconds
# (default 30): a key pressed reaches the recording, and a screenshot of the window is taken.
# Reports every game that did not, with where it stood (its threads' states and wait channels),
# and each game's count of cycles, stall lines and exit status after CLOSE. With EARLY=1 the
# first stop comes while the program starts, before its window shows; with SHOT_STOPPED=1 each
# stop also takes a screenshot of the stopped game's window.
#   bench/stopcont.sh [GAME]     default build/zeltor
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/zeltor}
games=${GAMES:-10}
cycles=${CYCLES:-60}
deadline=${DEADLINE:-30}
[ -x "$game" ] || { echo "no game at $game (build it first)" >&2; exit 1; }
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

# One game's run, in a subshell of its own: prints one line of figures, or FROZE lines.
one_game() {
    local n=$1
    source "$root/bench/lib.sh"
    POLL_INTERVAL=0.05
    start_x
    local recording=$WORK/game.zsim
    start_program "$WORK/game.log" "$game" --record "$recording"
    if [ "${EARLY:-0}" = 1 ]; then
        sleep "0.$((RANDOM % 300))"
        kill -STOP "$PROGRAM_PID"
        sleep "0.$((RANDOM % 1000))"
        kill -CONT "$PROGRAM_PID"
    fi
    wait_for_window
    keys key s
    local froze=0 done_cycles=0 keys_seen
    for ((c = 1; c <= cycles; c++)); do
        sleep "$((RANDOM % 2)).$((RANDOM % 1000))"
        kill -STOP "$PROGRAM_PID"
        if [ "${SHOT_STOPPED:-0}" = 1 ]; then
            timeout "$deadline" import -window "$WID" "$WORK/stopped.miff" 2>/dev/null ||
                echo "FROZE: game $n, cycle $c: no screenshot of the stopped window"
        fi
        sleep "0.$((RANDOM % 1000))"
        kill -CONT "$PROGRAM_PID"
        keys_seen=$(grep -c '^keydown ' "$recording" || true)
        keys key Left >/dev/null 2>&1 || true
        # shellcheck disable=SC2317 # called by poll
        answered() { [ "$(grep -c '^keydown ' "$recording" || true)" -gt "$keys_seen" ]; }
        if ! poll "$deadline" answered ||
            ! timeout "$deadline" import -window "$WID" "$WORK/shot.miff" 2>/dev/null; then
            froze=$((froze + 1))
            echo "FROZE: game $n, cycle $c: $(tail -n 3 "$recording" | tr '\n' ' ')"
            for task in /proc/"$PROGRAM_PID"/task/*; do
                echo "  thread $(cat "$task/comm"): $(awk '{ print $3 }' "$task/stat")" \
                    "in $(cat "$task/wchan" 2>/dev/null)"
            done
            break
        fi
        done_cycles=$c
        # A lost game starts again, so that the timers keep running.
        keys key s >/dev/null 2>&1 || true
    done
    click_close >/dev/null 2>&1 || true
    poll 30 sh -c "! kill -0 $PROGRAM_PID 2>/dev/null" || true
    stop_program
    echo "game $n: $done_cycles cycles, $(grep -c '^stall ' "$recording" || true) stalls," \
        "exit status ${PROGRAM_STATUS:-none}, froze $froze"
}

for ((n = 1; n <= games; n++)); do
    (one_game "$n" >"$top/$n.out" 2>&1 </dev/null) &
done
wait
cat "$top"/*.out | grep -E '^(game |FROZE|  thread)' || cat "$top"/*.out
