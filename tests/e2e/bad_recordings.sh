#!/usr/bin/env bash
# The table of bad recordings (bad_recordings.table, which the page's test reads too) through
# both native programs that read recordings: for each, the scenario runner and --replay exit 2
# (3 for a game that no longer matches its recording) with the same "FILE:N: what is wrong" after their names on standard error, nothing on standard
# output, and the replay before anything needs a display (there is none).
# Among them the clock's limit, reached in one step or several, steps so long that adding them
# would overflow the clock, a NUL byte, a byte order mark and CRLF line ends.
# Usage: bad_recordings.sh ZELTOR ZELTOR_SIM
set -u
zeltor=$1
sim=$2
source "$(dirname "$0")/no_display.sh"
failed=0

# refused NAME SCRIPT (printf escapes) "N: WHAT": both programs refuse NAME.zsim with
# "PROGRAM: NAME.zsim:N: WHAT".
refused() {
    local name=$1 message=$3
    printf '%b' "$2" >"$work/$name.zsim"
    refused_file "$name" "$message"
}

# mismatched NAME SCRIPT "N: WHAT": as refused, with status 3: the script reads, but a check
# finds the game gone another way.
mismatched() {
    printf '%b' "$2" >"$work/$1.zsim"
    wanted_status=3 refused_file "$1" "$3"
}

refused_file() {
    local name=$1 message=$2 program status=${wanted_status:-2}
    for program in "$sim" "$zeltor --replay"; do
        # shellcheck disable=SC2086 # the program's words, split on purpose
        timeout 60 $program "$work/$name.zsim" >"$work/out" 2>"$work/err" </dev/null
        local got=$?
        local err
        err=$(cat "$work/err")
        local wanted
        wanted="$(basename "${program%% *}"): $work/$name.zsim:$message"
        if [ "$got" -ne "$status" ] || [ "$err" != "$wanted" ] || [ -s "$work/out" ]; then
            echo "FAIL: ${program##*/} $name: status $got, stderr '$err', stdout $(wc -c <"$work/out") bytes; wanted $status, '$wanted'"
            failed=1
        fi
    done
}

# The shared table, one refusal a row.
rows=0
while IFS=$'\t' read -r name bytes message; do
    case $name in '#'* | '') continue ;; esac
    refused "$name" "$bytes" "$message"
    rows=$((rows + 1))
done <"$(dirname "$0")/bad_recordings.table"
[ "$rows" -ge 18 ] || { echo "FAIL: $rows rows read from bad_recordings.table"; failed=1; }
mismatched wrong-check 'seed 5\nclick start\nadvance 1000\ncheck 00000000\nadvance 1000\n' \
    '4: the game no longer matches the recording here'
# A line of more than 1 MiB, refused before more of it is read.
{
    printf 'seed 5\nclick start\n'
    head -c 1048577 /dev/zero | tr '\0' 'a'
    printf '\n'
} >"$work/long-line.zsim"
refused_file long-line '3: line too long'

[ "$failed" -eq 0 ] && echo PASS
exit $failed
