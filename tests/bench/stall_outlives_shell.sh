#!/usr/bin/env bash
# A game held up (SIGSTOP, as bench/stall.sh and tests/e2e/record_replay.sh do for a stall) while the shell that started
# the test exits plays on. The kernel hangs up a process group that loses its last parent in its
# session while a process in it is stopped (SIGHUP, then SIGCONT): what a suite started in the
# background of a shell meets when that shell ends. So the game and its X server run in sessions
# of their own, out of the test's group and away from any terminal.
# Usage: stall_outlives_shell.sh ZELTOR
set -euo pipefail
zeltor=$1
here=$(cd "$(dirname "$0")/../e2e" && pwd)
source "$here/../../tools/xserver.sh" # poll
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The test's body, a job of a job-control shell in a session of its own: the body holds the game
# up, says so, and waits until the shell has gone before it lets the game go on.
cat >"$work/body.sh" <<'BODY'
source "$1/lib.sh" "$2"
shell=$3 result=$4
echo $$ >"$result.pid"
# The body itself outlives a hang-up to report it; the programs it starts take SIGHUP as usual.
trap 'echo "the body was hung up" >>"$result.log"' HUP
start_x
start_game
kill -STOP "$GAME_PID"
echo held >"$result.held"
shell_gone() { ! kill -0 "$shell" 2>/dev/null; }
poll 60 shell_gone || fail "the shell did not exit"
sleep 0.2 # a moment for any hang-up to arrive, not a wait for anything
kill -CONT "$GAME_PID" 2>/dev/null || true
[ ! -s "$WORK/status" ] || fail "the game ended with status $(cat "$WORK/status") while held up"
poll 60 ship_shown || fail "the window is gone after the stall"
status=$(click_and_wait_for_exit "$CLOSE_X" "$CLOSE_Y")
[ "$status" = 0 ] || fail "exit status $status after CLOSE"
echo PASS
BODY

# shellcheck disable=SC2016 # the job-control shell expands its own arguments
setsid bash -c '
    set -m
    bash "$1" "$2" "$3" "$$" "$4" >"$4.log" 2>&1 &
    body=$!
    until [ -s "$4.held" ] || ! kill -0 "$body" 2>/dev/null; do sleep 0.05; done
' _ "$work/body.sh" "$here" "$zeltor" "$work/result" </dev/null >"$work/shell.log" 2>&1

body_done() { ! kill -0 "$(cat "$work/result.pid")" 2>/dev/null; }
poll 300 body_done || { cat "$work/result.log"; echo "FAIL: the body never finished"; exit 1; }
cat "$work/result.log"
grep -qx PASS "$work/result.log"
