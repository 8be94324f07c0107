#!/usr/bin/env bash
# Plays scenarios/NAME.zsim with zeltor-sim and compares what it prints with NAME.out (and with
# NAME.err, whose presence means the run must exit 2). On a difference it shows both, each dump
# broken into one member a line, so the diff points at the member that changed.
# Usage: run-scenario.sh ZELTOR_SIM SCENARIO_WITHOUT_EXTENSION
set -u
tool=$1
scenario=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" "$scenario.zsim" >"$work/out" 2>"$work/err"
status=$?

members() {
    awk '{ printf "---- dump %d\n", NR; gsub(/,"/, ",\n\""); print }' "$1"
}

failed=0
if ! cmp -s "$scenario.out" "$work/out"; then
    echo "standard output differs from $scenario.out (- expected, + printed):"
    diff -u <(members "$scenario.out") <(members "$work/out")
    failed=1
fi
if [ -f "$scenario.err" ]; then
    expected_status=2
    expected_err="$scenario.err"
else
    expected_status=0
    expected_err=/dev/null
fi
if ! cmp -s "$expected_err" "$work/err"; then
    echo "standard error differs (- expected, + printed):"
    diff -u "$expected_err" "$work/err"
    failed=1
fi
if [ "$status" -ne "$expected_status" ]; then
    echo "exit status $status, expected $expected_status"
    failed=1
fi
exit $failed
