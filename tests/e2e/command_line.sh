#!/usr/bin/env bash
# The program's command line with no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
# QT_QPA_PLATFORM): --help and --version exit 0; an unknown option, a stray argument or options
# that do not go together exit 2 with what is wrong; --record never touches an existing file
# without --force; --replay of a script that does not read or is no recording exits 2 with the
# scenario runner's own message about it. All of it is settled before anything needs a display,
# every message starts with the program's name, and Qt's own options (-platform NAME ...) are
# left to Qt. Then, with Qt's offscreen platform: a recording that cannot be written is reported
# while the game goes on.
# Usage: command_line.sh ZELTOR ZELTOR_SIM
set -u
zeltor=$1
sim=$2
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
source "$(dirname "$0")/../../tools/xserver.sh" # poll
failed=0

# expect STATUS OUT_PATTERN ERR_PATTERN ARGS...: the exit status without a display (with QPA set,
# on that Qt platform), and patterns that standard output and standard error must match (an
# empty pattern: that stream stays empty).
expect() {
    local want=$1 out=$2 err=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${QPA:+QT_QPA_PLATFORM=$QPA} \
        timeout 60 "$zeltor" "$@" \
        >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    local bad=""
    [ "$got" -eq "$want" ] || bad="exit status $got, wanted $want"
    if [ -n "$out" ]; then grep -qE -- "$out" "$work/out" || bad="$bad; stdout lacks /$out/"
    elif [ -s "$work/out" ]; then bad="$bad; stdout not empty"; fi
    if [ -n "$err" ]; then grep -qE -- "$err" "$work/err" || bad="$bad; stderr lacks /$err/"
    elif [ -s "$work/err" ]; then bad="$bad; stderr not empty"; fi
    if [ -n "$bad" ]; then
        echo "FAIL: zeltor $*: $bad"
        echo "--- stdout:"; cat "$work/out"; echo "--- stderr:"; cat "$work/err"
        failed=1
    fi
}

expect 0 '^Usage: .*zeltor \[options\]$' '' --help
expect 0 '^ +--record <file> ' '' --help
expect 0 '^ +--replay <file> ' '' -h
expect 0 '^zeltor 1\.0\.0$' '' --version
expect 0 '^zeltor 1\.0\.0$' '' -v
# The help promises no option it does not list: there is no --help-all.
expect 0 '^ +-h, --help +[A-Z]' '' --help
[ "$(grep -c -- '--help-all' "$work/out")" -eq 0 ] || { echo "FAIL: the help offers --help-all"; failed=1; }
expect 2 '' "^zeltor: unknown option 'help-all'$" --help-all

# Every message starts with the program's name and is written in lower case, Qt's own too.
expect 2 '' "^zeltor: unknown option 'bogus'$" --bogus
expect 2 '' "^Try 'zeltor --help'\.$" --bogus
expect 2 '' "^zeltor: unexpected argument 'extra'$" extra
expect 2 '' "^zeltor: unexpected argument 'extra'$" --version extra
expect 2 '' "^zeltor: unexpected argument 'extra'$" --help extra
expect 2 '' '^zeltor: --force goes with --record only$' --force
expect 2 '' '^zeltor: --record given more than once$' --record "$work/a" --record "$work/b"
expect 2 '' '^zeltor: --record and --replay do not go together$' \
    --record "$work/a" --replay "$work/b"
expect 2 '' '^zeltor: --record needs a file name$' --record ""
expect 2 '' "^zeltor: missing value after '--record'$" --record
if [ -e "$work/a" ] || [ -e "$work/b" ]; then echo "FAIL: a refused command line created a file"; failed=1; fi
# Qt's options are Qt's: read by it once there is a display, skipped before.
expect 0 '^zeltor 1\.0\.0$' '' -platform offscreen -reverse --version
expect 2 '' "^zeltor: unknown option 'bogus'$" --platform xcb -style=Fusion --bogus

# An existing file is kept, to the byte.
echo "my notes" >"$work/notes.txt"
expect 2 '' "^zeltor: cannot record to $work/notes.txt: it exists \(--force replaces it\)$" \
    --record "$work/notes.txt"
[ "$(cat "$work/notes.txt")" = "my notes" ] || { echo "FAIL: --record wrote to an existing file"; failed=1; }
ln -s "$work/nowhere" "$work/link.zsim"
expect 2 '' "^zeltor: cannot record to $work/link.zsim: it exists \(--force replaces it\)$" \
    --record "$work/link.zsim"
[ ! -e "$work/nowhere" ] || { echo "FAIL: --record wrote through a dangling link"; failed=1; }
# A file that cannot be created is found out when the program creates it, once Qt is up.
QPA=offscreen expect 2 '' "^zeltor: cannot record to $work/no/such/folder.zsim: " \
    --record "$work/no/such/folder.zsim"

# Scripts that are no recording, or do not read: exit 2, and after the program's name the same
# "FILE:LINE: what is wrong" as the runner's.
check_refused() {
    local name=$1 script=$2
    printf '%b' "$script" >"$work/$name.zsim"
    "$sim" "$work/$name.zsim" >/dev/null 2>"$work/sim.err"
    local message
    message=$(sed -n 's/^zeltor-sim: //p' "$work/sim.err")
    expect 2 '' "^zeltor: $work/$name\.zsim:[0-9]+: " --replay "$work/$name.zsim"
    if [ -z "$message" ] || ! grep -qxF -- "zeltor: $message" "$work/err"; then
        echo "FAIL: --replay $name said '$(cat "$work/err")', the runner '$(cat "$work/sim.err")'"
        failed=1
    fi
}
check_refused unknown-command 'seed 5\nclick start\nfly away\n'
check_refused bad-key 'seed 5\nkeydown 99999\n'
printf 'click start\nadvance 100\n' >"$work/no-seed.zsim"
expect 2 '' "^zeltor: $work/no-seed\.zsim:1: not a recording: it does not start with 'seed N'$" \
    --replay "$work/no-seed.zsim"
printf 'seed 5\nset Score 100\n' >"$work/setting.zsim"
expect 2 '' "^zeltor: $work/setting\.zsim:2: not a recording: a recording sets nothing$" \
    --replay "$work/setting.zsim"
: >"$work/empty.zsim"
expect 2 '' "^zeltor: $work/empty\.zsim:1: not a recording: it ends before 'seed N'$" \
    --replay "$work/empty.zsim"
expect 2 '' "^zeltor: cannot open $work/missing.zsim: No such file or directory$" \
    --replay "$work/missing.zsim"

# A full disk: the first failed write is reported, and the game plays on.
QT_QPA_PLATFORM=offscreen "$zeltor" --record /dev/full --force \
    </dev/null >"$work/full.out" 2>"$work/full.err" &
game=$!
if poll 60 grep -q 'cannot write' "$work/full.err"; then
    grep -qx 'zeltor: cannot write to /dev/full: No space left on device; the game goes on, unrecorded' \
        "$work/full.err" || { echo "FAIL: the write error reads: $(cat "$work/full.err")"; failed=1; }
    sleep 1 # the game would have ended by now if the error stopped it
    kill -0 "$game" 2>/dev/null || { echo "FAIL: the game ended after the write error"; failed=1; }
    [ "$(grep -c 'cannot write' "$work/full.err")" -eq 1 ] ||
        { echo "FAIL: the write error was reported more than once"; failed=1; }
else
    echo "FAIL: no write error reported for /dev/full: $(cat "$work/full.err")"
    failed=1
fi
kill "$game" 2>/dev/null
wait "$game" 2>/dev/null
game=""

[ "$failed" -eq 0 ] && echo PASS
exit $failed
