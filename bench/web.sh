#!/usr/bin/env bash
# The browser edition beside the desktop program, in one run: what the page loads (gzip -9), the
# time from navigation to its first drawn frame in headless Chromium from a local server, and
# seeking in a busy 10-minute replay (bench/web-seek.js), Chromium's CPU (all of its processes)
# with the page stopped, left running after S, played with keys, for a bare canvas repainted at
# 64 frames a second (bench/web-witness.html), left alone and given the same keys, and for an
# empty page,
# round robin with the desktop program stopped and played under a private Xvfb (the program's
# CPU plus the X server's), each round in the order of the one before reversed. Medians over the
# rounds, the spread in brackets, of all of Chromium's processes and of its renderer alone (the
# page's own process; the browser and GPU processes beside it), and the page played without
# listening for gamepads (which Chromium polls 250 times a second while a page listens); then
# the page played against the witness given the same keys, round by round.
#   bench/web.sh [BUILD]      default build-bench; the page from build-web/page (make web)
#   ROUNDS (3), SPAN (10 s) and LOADS (5, for the first frame) set the repeats; PEER_PAGE=FOLDER
#   measures the page in FOLDER (a build from before a change) beside it in size and first frame;
#   BEFORE, another build's page folder (a copy of build-web/page from before a change), measures
#   that page too, played and stopped, in the same rounds ("before-playing", "before-stopped").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/lib.sh"
build=${1:-$root/build-bench}
game=$build/zeltor
rounds=${ROUNDS:-3}
span=${SPAN:-10}
loads=${LOADS:-5}
need_built "$game"
[ -f "$root/build-web/page/index.html" ] || die "no page in build-web/page (make web builds it)"
[ -d "$root/node_modules/playwright-core" ] || die "no playwright-core (npm ci installs it)"
before=${BEFORE:-}
[ -z "$before" ] || [ -f "$before/index.html" ] || die "no page in $before"
web() {
    NODE_PATH="$root/node_modules" setsid node "$root/bench/web.js" "$@" </dev/null
}

machine
echo "chromium: $(chromium --version 2>/dev/null || echo unknown)"
web size
web first-frame "$loads"
# Seeking in a busy 10-minute replay, and a busy minute's link (bench/web-seek.js).
recordings=$(mktemp -d)
"$build/bench/zeltor-busy-recording" 10 >"$recordings/ten.zsim"
"$build/bench/zeltor-busy-recording" 1 >"$recordings/one.zsim"
NODE_PATH="$root/node_modules" setsid node "$root/bench/web-seek.js" "$recordings/ten.zsim" \
    "$recordings/one.zsim" "$rounds" </dev/null
rm -rf "$recordings"

# The keys a player gives the desktop program, as bench/peers.sh does.
PLAYER_PID=""
player() {
    local n=0
    while :; do
        if [ $((n % 8)) -eq 0 ]; then xdotool key s; fi
        xdotool keydown Left sleep 0.3 keyup Left key space keydown Right sleep 0.3 keyup Right key space
        n=$((n + 1))
    done
}
stop_player() {
    [ -z "$PLAYER_PID" ] || { kill "$PLAYER_PID" 2>/dev/null || true; wait "$PLAYER_PID" 2>/dev/null || true; }
    PLAYER_PID=""
}

desktop() {
    local mode=$1
    start_program "$WORK/game.log" "$game"
    wait_for_window
    sleep 1
    if [ "$mode" = playing ]; then
        xdotool windowfocus --sync "$WID" 2>/dev/null || true
        player >/dev/null 2>&1 &
        PLAYER_PID=$!
        sleep 1
    fi
    local p0 x0 t0 p1 x1 t1
    p0=$(cpu_ticks "$PROGRAM_PID")
    x0=$(cpu_ticks "$XVFB_PID")
    t0=$(now_ns)
    sleep "$span"
    p1=$(cpu_ticks "$PROGRAM_PID")
    x1=$(cpu_ticks "$XVFB_PID")
    t1=$(now_ns)
    stop_player
    stop_program
    awk -v m="$mode" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v ns=$((t1 - t0)) -v hz="$CLK_TCK" \
        'BEGIN { printf "desktop-%s %.2f\n", m, 100 * (p + x) / hz / (ns / 1e9) }'
}

start_x
results=$WORK/results
: >"$results"
echo "rounds: $rounds, $span s each; CPU in % of one core"
runs=(desktop-stopped desktop-playing blank stopped running playing witness witness-played playing-nopads)
[ -z "$before" ] || runs+=(before-playing before-stopped)
for ((round = 1; round <= rounds; round++)); do
    order=("${runs[@]}")
    if [ $((round % 2)) -eq 0 ]; then
        order=()
        for ((i = ${#runs[@]} - 1; i >= 0; i--)); do order+=("${runs[i]}"); done
    fi
    for run in "${order[@]}"; do
        case $run in
        desktop-*) desktop "${run#desktop-}" ;;
        before-*) web cpu "$run" "$span" "$before" ;;
        *) web cpu "$run" "$span" ;;
        esac | sed "s/\$/ round $round/" | tee -a "$results"
    done
done

# The value after the word $2 (the first number when $2 is empty) of each line of run $1.
values() {
    awk -v n="$1" -v f="$2" '$1 == n { if (f == "") print $2; else for (i = 2; i < NF; ++i) if ($i == f) print $(i + 1) }' "$results"
}
# The median and the spread of numbers, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.2f (%.2f-%.2f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo
echo "| run | all of Chromium, % of one core (median, spread) | its renderer | its GPU process | its browser process |"
echo "|---|---|---|---|---|"
names=(desktop-stopped desktop-playing chromium-blank chromium-stopped chromium-running chromium-playing
    chromium-witness chromium-witness-played chromium-playing-nopads)
[ -z "$before" ] || names+=(chromium-before-playing chromium-before-stopped)
for name in "${names[@]}"; do
    if [[ $name == desktop-* ]]; then
        echo "| $name | $(values "$name" "" | median) | | | |"
    else
        echo "| $name | $(values "$name" "" | median) | $(values "$name" renderer | median) |" \
            "$(values "$name" gpu | median) | $(values "$name" browser | median) |"
    fi
done
# Round by round, a run over the witness given the same keys: all of Chromium, and the renderer.
ratio() {
    local field=$2
    join <(values "chromium-$1" round | paste - <(values "chromium-$1" "$field") | sort -k1,1) \
        <(values chromium-witness-played round | paste - <(values chromium-witness-played "$field") | sort -k1,1) |
        awk '$3 > 0 { printf "%.3f\n", $2 / $3 }'
}
echo
echo "| over the witness given the same keys, round by round | all of Chromium (median, spread) | its renderer |"
echo "|---|---|---|"
for name in playing playing-nopads ${before:+before-playing}; do
    echo "| chromium-$name | $(ratio "$name" "" | median) | $(ratio "$name" renderer | median) |"
done
