#!/usr/bin/env bash
# The runner's command line: a script it cannot open or read exits 2 naming it and the reason,
# more than one argument exits 2 with the usage, and without an argument the script comes from
# standard input with the same result as from the file.
# Usage: command-line.sh ZELTOR_SIM SCENARIO_WITHOUT_EXTENSION
set -u
tool=$1
scenario=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect STATUS STDERR_PATTERN COMMAND...: the exit status and a pattern standard error must match.
expect() {
    local want=$1 pattern=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -ne "$want" ] || ! grep -qE -- "$pattern" "$work/err"; then
        echo "FAIL: $* exited $got (wanted $want); standard error:"
        cat "$work/err"
        echo "(wanted it to match: $pattern)"
        failed=1
    fi
}

expect 2 "^zeltor-sim: cannot open $work/missing.zsim: No such file or directory$" \
    "$tool" "$work/missing.zsim"
expect 2 "^zeltor-sim: cannot open $work: Is a directory$" "$tool" "$work"
expect 2 '^usage: zeltor-sim \[SCRIPT\]$' "$tool" "$scenario.zsim" extra

"$tool" <"$scenario.zsim" >"$work/stdin.out" 2>"$work/stdin.err"
status=$?
if [ "$status" -ne 0 ] || [ -s "$work/stdin.err" ] || ! cmp -s "$work/stdin.out" "$scenario.out"; then
    echo "FAIL: the script on standard input did not print $scenario.out (status $status):"
    diff -u "$scenario.out" "$work/stdin.out"
    cat "$work/stdin.err"
    failed=1
fi
exit $failed
