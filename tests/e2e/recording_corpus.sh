#!/usr/bin/env bash
# The recordings of tests/script/recordings, each made with the real program, through every
# program that reads recordings: the scenario runner ends at the state the window recorded, and
# so does its WebAssembly build under node; `zeltor --replay` takes each (checked through before
# any display, of which there is none). Then each with one step of its 40th second made 100 ms
# longer: all three refuse it with status 3 at the first check after the edit, in the same words.
# Usage: recording_corpus.sh ZELTOR ZELTOR_SIM RECORDINGS_FOLDER WASM_ZELTOR_SIM_JS
set -u
zeltor=$1
sim=$2
folder=$3
wasm=$4
[ -f "$wasm" ] || { echo "no $wasm: make web builds it"; exit 77; }
source "$(dirname "$0")/no_display.sh"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# edit_40th_second IN OUT: prints the number of the first check line after the edit.
edit_40th_second() {
    awk -v out="$2" '
        $1 == "advance" || $1 == "stall" { clock += $2 }
        !done && $1 == "advance" && clock >= 39000 && clock < 40000 {
            $2 = $2 + 100; done = NR
        }
        done && !at && NR > done && $1 == "check" { at = NR }
        { print > out }
        END { if (!done) exit 1; print at }' "$1"
}

for recording in "$folder"/*.zsim; do
    name=$(basename "$recording" .zsim)
    recorded=$(grep '^# {' "$recording" | tail -n 1 | cut -c3-)
    [ -n "$recorded" ] || fail "$name: no recorded state"
    for runner in "$sim" "node $wasm"; do
        # shellcheck disable=SC2086 # the program's words, split on purpose
        dumped=$($runner "$recording" 2>"$work/err" | tail -n 1)
        [ "$dumped" = "$recorded" ] || fail "$name: ${runner##*/} ends elsewhere than recorded"
        [ -s "$work/err" ] && fail "$name: ${runner##*/} said: $(cat "$work/err")"
    done
    # The replay's check, without a display: a recording that will do gets as far as needing one.
    timeout 60 "$zeltor" --replay "$recording" >/dev/null 2>"$work/err"
    grep -q "cannot open a display\|could not connect to display\|Could not load the Qt platform" "$work/err" ||
        fail "$name: --replay refused it: $(head -c 300 "$work/err")"

    lines=$(wc -l <"$recording")
    [ "$lines" -gt 100 ] || continue
    if ! at=$(edit_40th_second "$recording" "$work/$name.zsim"); then
        echo "$name: shorter than 40 s, not edited"
        continue
    fi
    wanted="$work/$name.zsim:$at: the game no longer matches the recording here"
    for program in "zeltor-sim:$sim" "zeltor-sim:node $wasm" "zeltor:$zeltor --replay"; do
        # shellcheck disable=SC2086 # the program's words, split on purpose
        timeout 60 ${program#*:} "$work/$name.zsim" >"$work/out" 2>"$work/err"
        status=$?
        err=$(cat "$work/err")
        if [ "$status" -ne 3 ] || [ "$err" != "${program%%:*}: $wanted" ]; then
            fail "$name edited: ${program##*/}: status $status, '$err'; wanted 3 at line $at"
        fi
    done
    echo "$name: $lines lines, edited in its 40th second, caught at line $at"
done
[ "$failed" -eq 0 ] && echo PASS
exit $failed
