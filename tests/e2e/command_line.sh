#!/usr/bin/env bash
# The program's command line with no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
# QT_QPA_PLATFORM): the program says it cannot open one, status 1; --help and --version exit 0
# (1 when standard output will not take them); an unknown option, a stray argument or options
# that do not go together exit 2 with what is wrong; --record never touches an existing file
# without --force; --replay of a script that does not read or is no recording exits 2 with the
# scenario runner's own message about it. All of it is settled before anything needs a display,
# every message starts with the program's name, and Qt's own options (-platform NAME ...) are
# left to Qt. --record writes only a regular file, and every message shows what cannot be seen
# escaped. Then, with Qt's offscreen platform: --replay's dumps to an output that fails, the end
# signals (from the first instant, and in the check of a long recording), one recorder per
# file, and a recording that cannot be written, cut back and reported while the game goes on.
# Rows whose outcome differs for an ordinary user run as nobody when the suite runs as root.
# Usage: command_line.sh ZELTOR ZELTOR_SIM
set -u
zeltor=$1
sim=$2
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
source "$(dirname "$0")/../../tools/xserver.sh" # poll
failed=0

# expect STATUS OUT_PATTERN ERR_PATTERN ARGS...: the exit status without a display (with QPA set,
# on that Qt platform), and patterns that standard output and standard error must match (an
# empty pattern: that stream stays empty).
expect() {
    local want=$1 out=$2 err=$3
    shift 3
    # shellcheck disable=SC2086 # the command to run as, split on purpose
    ${AS:-} env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${QPA:+QT_QPA_PLATFORM=$QPA} \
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

# Without any display: one line of the program's own, status 1, and the file it was to record
# to removed again (not Qt's abort, status 134, after lines about plugins).
for args in "" "--record $work/nodisplay.zsim"; do
    # shellcheck disable=SC2086 # no arguments, or two
    expect 1 '' '^zeltor: cannot open a display \(.+\)$' $args
    [ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL: more than the one line: $(cat "$work/err")"; failed=1; }
done
QPA=bogus expect 1 '' '^zeltor: cannot open a display \(could not find the Qt platform plugin "bogus" in ""\)$'
[ ! -e "$work/nodisplay.zsim" ] || { echo "FAIL: no display left an empty recording"; failed=1; }

# An existing file is kept, to the byte.
echo "my notes" >"$work/notes.txt"
expect 2 '' "^zeltor: cannot record to $work/notes.txt: it exists \(--force replaces it\)$" \
    --record "$work/notes.txt"
[ "$(cat "$work/notes.txt")" = "my notes" ] || { echo "FAIL: --record wrote to an existing file"; failed=1; }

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

# --record writes only a regular file it made or was told to replace: no link is followed, no
# named pipe or device waited on or written, with or without --force, and each refusal says why.
ln -s notes.txt "$work/link"
ln -s nowhere "$work/dangling"
mkfifo "$work/fifo"
mkdir "$work/folder"
for force in "" --force; do
    expect 2 '' "^zeltor: cannot record to $work/link: it is a symbolic link$" --record "$work/link" $force
    expect 2 '' "^zeltor: cannot record to $work/dangling: it is a symbolic link$" \
        --record "$work/dangling" $force
    expect 2 '' "^zeltor: cannot record to $work/fifo: it is a named pipe$" --record "$work/fifo" $force
    expect 2 '' "^zeltor: cannot record to $work/folder: it is a folder$" --record "$work/folder" $force
    expect 2 '' '^zeltor: cannot record to /dev/null: it is a device$' --record /dev/null $force
done
if [ "$(cat "$work/notes.txt")" != "my notes" ] || [ -e "$work/nowhere" ]; then
    echo "FAIL: --record wrote through a link"
    failed=1
fi
expect 2 '' "^zeltor: cannot record to $work/no/such/folder.zsim: the folder $work/no/such does not exist$" \
    --record "$work/no/such/folder.zsim"
# Each folder that takes no file of ours, named with its reason before anything needs a display,
# as the superuser (CI) and as an ordinary user: under root the rows that root would pass run as
# nobody.
ordinary=""
[ "$(id -u)" -eq 0 ] && ordinary="setpriv --reuid=65534 --regid=65534 --clear-groups"
chmod 755 "$work"
: >"$work/reg"
ln -s reg "$work/reglink"
long=$(printf 'x%.0s' $(seq 256))
for who in "" "$ordinary"; do
    AS=$who expect 2 '' "^zeltor: cannot record to /proc/x: the folder /proc is the kernel's \(proc\), not for files$" \
        --record /proc/x
    AS=$who expect 2 '' "^zeltor: cannot record to /sys/x: the folder /sys is the kernel's \(sysfs\), not for files$" \
        --record /sys/x
    AS=$who expect 2 '' "^zeltor: cannot record to $work/reg/x: $work/reg is not a folder$" --record "$work/reg/x"
    AS=$who expect 2 '' "^zeltor: cannot record to $work/reglink/: $work/reglink is not a folder$" \
        --record "$work/reglink/"
    AS=$who expect 2 '' "^zeltor: cannot record to $work/$long: the name is too long for the system$" \
        --record "$work/$long"
done
mkdir -m 555 "$work/locked"
AS=$ordinary expect 2 '' "^zeltor: cannot record to /etc/x: the folder /etc cannot be written by this user \(Permission denied\)$" \
    --record /etc/x
AS=$ordinary expect 2 '' "^zeltor: cannot record to $work/locked/game.zsim: the folder $work/locked cannot be written by this user \(Permission denied\)$" \
    --record "$work/locked/game.zsim"
if [ -n "$(find "$work" /etc -maxdepth 2 -name '.zeltor-*' 2>/dev/null)" ] || [ -e /etc/x ]; then
    echo "FAIL: a refused --record left a file behind"
    failed=1
fi

# What cannot be seen in a message shows escaped, wherever it came from: a file's name, Qt's
# words about an option, a number the runner refused.
expect 2 '' "^zeltor: cannot record to $work/a\\\\x1b\]0;b/game.zsim: the folder $work/a\\\\x1b\]0;b does not exist$" \
    --record "$work/$(printf 'a\033]0;b')/game.zsim"
expect 2 '' "^zeltor: unknown option 'bo\\\\x1bgus'$" "--bo$(printf '\033')gus"
printf 'seed 1\nadvance -1.\033]0;x\n' >"$work/escape.zsim"
expect 2 '' "^zeltor: $work/escape\.zsim:2: advance -1\.\\\\x1b\]0;x is negative$" \
    --replay "$work/escape.zsim"
expect 2 '' "^zeltor: cannot open $work/folder: Is a directory$" --replay "$work/folder"

# --replay writes its dumps as the runner does: a write that fails is told, with status 1, and a
# reader that goes away is no silent death by SIGPIPE. Five seconds of dumps, so that the reader
# has long gone before the last.
{
    echo "seed 5"
    for _ in $(seq 50); do printf 'advance 100\ndump\n'; done
    echo "click close"
} >"$work/dumps.zsim"
replay_out() {
    local want=$1 reason=$2 how=$3
    bash -c "\"\$0\" --replay \"\$1\" $how" "$zeltor" "$work/dumps.zsim" 2>"$work/err"
    local got=$?
    if [ "$got" -ne "$want" ] || [ "$(cat "$work/err")" != "$reason" ]; then
        echo "FAIL: zeltor --replay $how: status $got, wanted $want; said: $(cat "$work/err")"
        failed=1
    fi
}
replay_out 1 'zeltor: cannot write standard output: No space left on device' '>/dev/full'
replay_out 1 'zeltor: cannot write standard output: Bad file descriptor' '>&-'
# shellcheck disable=SC2016 # the status is the game's, read in the shell that runs the pipe
replay_out 1 'zeltor: cannot write standard output: Broken pipe' \
    '| head -c 1 >/dev/null; exit ${PIPESTATUS[0]}'
# So do the help and the version: not a silent 0 when nothing was written.
for option in --help --version; do
    for how in '>/dev/full:No space left on device' '>&-:Bad file descriptor'; do
        bash -c "\"\$0\" $option ${how%%:*}" "$zeltor" 2>"$work/err"
        got=$?
        if [ "$got" -ne 1 ] || [ "$(cat "$work/err")" != "zeltor: cannot write standard output: ${how#*:}" ]; then
            echo "FAIL: zeltor $option ${how%%:*}: status $got; said: $(cat "$work/err")"
            failed=1
        fi
    done
done
dumped=$("$zeltor" --replay "$work/dumps.zsim" 2>/dev/null | grep -c '^{"time":')
[ "$dumped" = 50 ] || { echo "FAIL: --replay wrote $dumped of its 50 dumps"; failed=1; }

# record_until STATUS FILE SIGNAL [ZELTOR_ARGS...]: records to FILE until the recording has its
# first line, then sends SIGNAL; the game must exit with STATUS. Sets $game_err to its stderr.
record_until() {
    local want=$1 file=$2 signal=$3
    shift 3
    # A script's background job starts with SIGINT ignored, which the game keeps ignored: the
    # game gets it as from a terminal's Ctrl+C.
    env --default-signal=INT "$zeltor" --record "$file" "$@" >/dev/null 2>"$work/game.err" &
    game=$!
    poll 60 grep -qs '^seed ' "$file" || { echo "FAIL: no recording in $file"; failed=1; }
    kill "-$signal" "$game"
    wait "$game"
    local got=$?
    game=""
    [ "$got" -eq "$want" ] || { echo "FAIL: SIG$signal: exit status $got, wanted $want"; failed=1; }
    game_err=$(cat "$work/game.err")
}

# SIGTERM (kill, a shutdown), SIGHUP (a logout) and SIGINT (Ctrl+C) close the window as its frame
# does: the recording ends with its final state, which the runner's dump matches, and the
# frame's close, which ends its replay; --force replaces the regular file that is there.
for end in TERM:0 HUP:0 INT:130; do
    signal=${end%:*}
    echo "my notes" >"$work/ended.zsim"
    record_until "${end#*:}" "$work/ended.zsim" "$signal" --force
    recorded=$(tail -n 2 "$work/ended.zsim" | head -n 1 | sed -n 's/^# //p')
    if [ "$(tail -n 3 "$work/ended.zsim" | head -n 1)" != dump ] || [ -z "$recorded" ] ||
        [ "$(tail -n 1 "$work/ended.zsim")" != unload ] ||
        [ "$("$sim" "$work/ended.zsim")" != "$recorded" ] || [ -n "$game_err" ]; then
        echo "FAIL: SIG$signal did not end the recording with its state: $game_err"
        cat "$work/ended.zsim"
        failed=1
    fi
done

# One recorder per file: a second one meets the first one's lock, --force or not, and the first
# one's recording stays whole. Then --force replaces the name: a hard link to the old file
# keeps it as it was.
"$zeltor" --record "$work/same.zsim" >/dev/null 2>&1 &
game=$!
poll 60 grep -qs '^seed ' "$work/same.zsim" || { echo "FAIL: no first recording"; failed=1; }
expect 2 '' "^zeltor: cannot record to $work/same.zsim: another program is recording to it$" \
    --force --record "$work/same.zsim"
expect 2 '' "^zeltor: cannot record to $work/same.zsim: it exists \(--force replaces it\)$" \
    --record "$work/same.zsim"
kill -TERM "$game"
wait "$game"
status=$?
game=""
if [ "$status" -ne 0 ] || ! "$sim" "$work/same.zsim" >/dev/null || [ "$(tail -n 1 "$work/same.zsim")" != unload ]; then
    echo "FAIL: the first recorder's file is not whole (status $status): $(cat "$work/same.zsim")"
    failed=1
fi
ln "$work/same.zsim" "$work/same-twin.zsim"
cp "$work/same.zsim" "$work/same-before.zsim"
"$zeltor" --force --record "$work/same.zsim" >/dev/null 2>&1 &
game=$!
# new_recording NAME OLD: NAME is another file than OLD, with its first line.
# shellcheck disable=SC2317 # called through poll
new_recording() { ! [ "$1" -ef "$2" ] && grep -qs '^seed ' "$1"; }
poll 60 new_recording "$work/same.zsim" "$work/same-twin.zsim" ||
    { echo "FAIL: --force made no new file"; failed=1; }
kill -TERM "$game"
wait "$game"
game=""
if ! cmp -s "$work/same-twin.zsim" "$work/same-before.zsim" || ! "$sim" "$work/same.zsim" >/dev/null; then
    echo "FAIL: --force wrote through a hard link, or left an unreadable file"
    failed=1
fi

# catches_term PID: the program (not the shell that forked it) catches SIGTERM, its first step;
# or it has ended.
# shellcheck disable=SC2317 # called through poll
catches_term() {
    local mask
    kill -0 "$1" 2>/dev/null || return 0
    [ "$(readlink "/proc/$1/exe")" = "$(readlink -f "$zeltor")" ] || return 1
    mask=$(sed -n 's/^SigCgt:\t//p' "/proc/$1/status" 2>/dev/null) || return 0
    [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
wait_for_handler() { poll 60 catches_term "$1"; }

# A signal at any instant of the start ends the program as later on: status 0, and a whole
# recording or none (that the next --record would refuse), never 143 or an empty file.
for ms in $(seq 0 5 95); do
    rm -f "$work/early.zsim"
    "$zeltor" --record "$work/early.zsim" >/dev/null 2>"$work/game.err" &
    game=$!
    wait_for_handler "$game"
    sleep "$(printf '0.%03d' "$ms")"
    kill -TERM "$game"
    wait "$game"
    status=$?
    game=""
    if [ "$status" -ne 0 ] || [ -s "$work/game.err" ] ||
        { [ -e "$work/early.zsim" ] && { ! "$sim" "$work/early.zsim" >/dev/null ||
            [ "$(tail -n 1 "$work/early.zsim")" != unload ]; }; }; then
        echo "FAIL: SIGTERM $ms ms in: status $status, $(cat "$work/game.err"); $(cat "$work/early.zsim" 2>&1)"
        failed=1
    fi
done

# A signal during the check of a long recording (200 MB, seconds to read through) ends the
# program at once, status 0, with nothing said.
{ echo "seed 5"; yes 'advance 1' | head -n 20000000; } >"$work/long.zsim"
"$zeltor" --replay "$work/long.zsim" >"$work/out" 2>"$work/game.err" &
game=$!
wait_for_handler "$game"
sleep 0.3
signalled=$(date +%s%N)
kill -TERM "$game"
wait "$game"
status=$?
game=""
took=$((($(date +%s%N) - signalled) / 1000000))
if [ "$status" -ne 0 ] || [ -s "$work/game.err" ] || [ -s "$work/out" ] || [ "$took" -gt 2000 ]; then
    echo "FAIL: SIGTERM in the check of a long recording: status $status after $took ms: $(cat "$work/game.err")"
    failed=1
fi
rm -f "$work/long.zsim"

# A SIGHUP ignored from the start, as under nohup, stays ignored: the game plays on until the
# SIGTERM that ends it. (Had the SIGHUP been taken, the SIGTERM after it would find the default
# again and kill the game, status 143.)
env --ignore-signal=HUP "$zeltor" --record "$work/nohup.zsim" >/dev/null 2>&1 &
game=$!
poll 60 grep -qs '^seed ' "$work/nohup.zsim" || { echo "FAIL: no recording under nohup"; failed=1; }
kill -HUP "$game"
kill -TERM "$game"
wait "$game"
status=$?
game=""
if [ "$status" -ne 0 ] || [ "$(tail -n 1 "$work/nohup.zsim")" != unload ]; then
    echo "FAIL: under nohup, SIGHUP then SIGTERM: status $status"
    failed=1
fi

# A file size limit, then a full disk: the write that fails is cut back to the last whole line,
# its reason is told once, and the game plays on, unrecorded.
header="# A game of Zeltor: zeltor-sim plays it through, zeltor --replay shows it."
limited() {
    local file=$1 reason=$2
    shift 2
    # Standard error through a pipe, which no file size limit cuts.
    : >"$work/full.err"
    "$@" "$zeltor" --record "$file" >/dev/null 2> >(cat >>"$work/full.err") &
    game=$!
    if poll 60 grep -q 'cannot write' "$work/full.err"; then
        sleep 1 # the game would have ended by now if the error stopped it
        kill -0 "$game" 2>/dev/null || { echo "FAIL: the game ended after the write error"; failed=1; }
        kill "$game"
        wait "$game"
        [ "$(cat "$work/full.err")" = "zeltor: cannot write to $file: $reason; the game goes on, unrecorded" ] ||
            { echo "FAIL: the write error reads: $(cat -v "$work/full.err")"; failed=1; }
        [ ! -s "$file" ] || [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] ||
            { echo "FAIL: $file ends in half a line: $(tail -c 40 "$file")"; failed=1; }
    else
        echo "FAIL: no write error reported for $file: $(cat "$work/full.err")"
        failed=1
    fi
    game=""
}
# 80 bytes: the header fits, the seed's line does not.
limited "$work/limited.zsim" "File too large" prlimit --fsize=80
[ "$(cat "$work/limited.zsim")" = "$header" ] ||
    { echo "FAIL: the cut recording is not its first line: $(cat -v "$work/limited.zsim")"; failed=1; }
# A file system of one page, full but for it: as on a real disk, No space left on device.
mkdir "$work/disk"
if mount -t tmpfs -o size=4k tmpfs "$work/disk" 2>/dev/null; then
    head -c 4096 /dev/zero >"$work/disk/filler"
    limited "$work/disk/game.zsim" "No space left on device"
    umount "$work/disk"
else
    echo "note: no tmpfs could be mounted (not root?); the full disk was not tried"
fi

[ "$failed" -eq 0 ] && echo PASS
exit $failed
