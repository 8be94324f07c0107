#!/usr/bin/env bash
# One table of bad scripts through both programs that read recordings: for each, the scenario
# runner and --replay exit 2 with the same "FILE:N: what is wrong" after their names on standard
# error, nothing on standard output, and the replay before anything needs a display (there is
# none).
# Among them the clock's limit, reached in one step or several, and steps so long that adding
# them would overflow the clock.
# Usage: bad_recordings.sh ZELTOR ZELTOR_SIM
set -u
zeltor=$1
sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
failed=0

# refused NAME SCRIPT (printf escapes) "N: WHAT": both programs refuse NAME.zsim with
# "PROGRAM: NAME.zsim:N: WHAT".
refused() {
    local name=$1 message=$3
    printf '%b' "$2" >"$work/$name.zsim"
    refused_file "$name" "$message"
}

refused_file() {
    local name=$1 message=$2 program
    for program in "$sim" "$zeltor --replay"; do
        # shellcheck disable=SC2086 # the program's words, split on purpose
        timeout 60 $program "$work/$name.zsim" >"$work/out" 2>"$work/err" </dev/null
        local status=$?
        local err
        err=$(cat "$work/err")
        local wanted
        wanted="$(basename "${program%% *}"): $work/$name.zsim:$message"
        if [ "$status" -ne 2 ] || [ "$err" != "$wanted" ] || [ -s "$work/out" ]; then
            echo "FAIL: ${program##*/} $name: status $status, stderr '$err', stdout $(wc -c <"$work/out") bytes; wanted 2, '$wanted'"
            failed=1
        fi
    done
}

refused unknown-command 'seed 5\nclick start\nfly away\n' "3: unknown command 'fly'"
refused wrong-words 'seed 5\nkeydown 37 38\n' "2: wrong number of words: expected 'keydown CODE'"
refused bad-key 'seed 5\nkeydown 99999\n' '2: key code 99999 is outside -32768 to 32767'
refused bad-button 'seed 5\nclick pau\xffse\n' '2: unknown button '\''pau\xffse'\'': expected start or close'
refused bad-seed 'seed 18446744073709551616\n' '1: seed 18446744073709551616 is outside 0 to 18446744073709551615'
refused negative 'seed 5\nadvance -5\n' '2: advance -5 is negative'
refused finer 'seed 5\nstall 0.0001\n' '2: stall 0.0001 is finer than a microsecond'
refused too-long 'seed 5\nadvance 9223372036854776\n' '2: advance 9223372036854776 is too long'
refused overflowing-advance 'seed 5\nclick start\nadvance 9223372036854775.807\n' \
    '3: advance 9223372036854775.807 is longer than a day, 86400000 ms'
# Past the 64-bit microseconds in the last decimal: once taken as 0.
refused overflowing-decimals 'seed 5\nadvance 9223372036854775.808\n' \
    '2: advance 9223372036854775.808 is too long'
refused overflowing-stall 'seed 5\nadvance 10\nstall 9223372036854775.807\n' \
    '3: stall 9223372036854775.807 takes the clock past 86400000000 ms'
refused past-the-day 'seed 5\nadvance 86400000.001\n' \
    '2: advance 86400000.001 is longer than a day, 86400000 ms'
refused past-the-days-in-steps 'seed 5\nstall 86399000000\nadvance 900000\nadvance 100000.001\n' \
    '4: advance 100000.001 takes the clock past 86400000000 ms'
refused not-utf8-text 'seed 5\nset txtScore.Text \xff\n' '2: the text is not valid UTF-8'
# A line of more than 1 MiB, refused before more of it is read.
{
    printf 'seed 5\nclick start\n'
    head -c 1048577 /dev/zero | tr '\0' 'a'
    printf '\n'
} >"$work/long-line.zsim"
refused_file long-line '3: line too long'

[ "$failed" -eq 0 ] && echo PASS
exit $failed
