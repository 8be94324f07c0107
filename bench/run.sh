#!/usr/bin/env bash
# Everything `make bench` measures, on an already built Release folder: the Google benchmarks
# (medians of REPEATS runs, default 5), then the real program under Xvfb (window.sh, stall.sh, recording.sh,
# replay.sh).
#   bench/run.sh [BUILD]     default build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
repeats=${REPEATS:-5}

for benchmark in rules_bench seek_bench paint_bench; do
    "$build/bench/$benchmark" --benchmark_repetitions="$repeats" \
        --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true
done
"$root/bench/window.sh" "$build"
"$root/bench/stall.sh" "$build"
"$root/bench/recording.sh" "$build"
"$root/bench/replay.sh" "$build"
