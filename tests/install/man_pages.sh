#!/usr/bin/env bash
# The manual pages zeltor(6) and zeltor-sim(6) say what the programs really do: each option
# they list is one that --help lists and the other way round, and every message they quote
# under an exit status is one the program gives with that status (and the message they quote
# elsewhere with some status), as the programs show when run on small inputs here; every
# message those runs give is one the pages quote.
# Usage: man_pages.sh ZELTOR ZELTOR_SIM SOURCE_DIR
set -euo pipefail
game=$1
sim=$2
man_dir=$3/packaging
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game needs no display for what is run here; a replay gets Qt's offscreen platform.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# AddressSanitizer reserves terabytes of address space: no memory limit can be set under it.
sanitized=0
ldd "$sim" 2>/dev/null | grep -q libasan && sanitized=1

# quoted PAGE: every message that PAGE quotes in an example block, one a line as "STATUS<TAB>ERE",
# STATUS the exit status whose entry quotes it ("any" outside EXIT STATUS) and ERE the message
# with each italic placeholder as ".+".
quoted() {
    awk '
        /^\.SH/ { section = $0; status = "any"; next }
        /^\.EX/ { example = 1; next }
        /^\.EE/ { example = 0; next }
        section ~ /EXIT STATUS/ && previous == ".TP" && /^\.B [0-9]+$/ { status = $2 }
        { previous = $0 }
        example && /^(zeltor|Try )/ { print status "\t" $0 }
    ' "$1" | sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\fI[^\\]*\\fP/@@/g' \
        -e 's/[].*+?(){}|^$\\[]/\\&/g' -e 's/@@/.+/g'
}

# statuses PAGE: the exit statuses PAGE has an entry for.
statuses() {
    awk '/^\.SH/ { s = $0 } s ~ /EXIT STATUS/ && p == ".TP" && /^\.B [0-9]+$/ { print $2 } { p = $0 }' "$1"
}

# options_of TEXT: the options an option list names at the start of its entries, one a line.
options_of() {
    grep -oE '^ +(-[a-z], )?--[a-z]+' | grep -oE -- '--?[a-z]+' | sort -u
}

# check_options PROGRAM PAGE: the options of PROGRAM --help are those of PAGE's OPTIONS.
check_options() {
    local from_help from_page
    from_help=$("$1" --help | options_of)
    from_page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$2" 2>/dev/null | sed -n '/^OPTIONS$/,/^[A-Z]/p' |
        options_of)
    [ -n "$from_help" ] || fail "$1 --help lists no option"
    [ "$from_help" = "$from_page" ] ||
        fail "$2 lists the options $(xargs <<<"$from_page"), --help $(xargs <<<"$from_help")"
}

# A recording that replays in an instant, and the files --record must refuse.
printf 'seed 1\nadvance 10\ndump\nclick close\n' >"$work/ok.zsim"
: >"$work/exists.zsim"
ln -s nowhere "$work/link.zsim"
mkfifo "$work/fifo.zsim"
: >"$work/empty.zsim"
printf 'advance 1\n' >"$work/unseeded.zsim"
printf 'seed 1\nset Score 5\n' >"$work/set.zsim"
printf 'seed 1\nrand 0.5\n' >"$work/rand.zsim"
printf 'seed 1\nseed 2\n' >"$work/reseeded.zsim"
printf 'seed 1\nfire tmrMoveEnemy\n' >"$work/fire.zsim"
printf 'seed 1\nfly\n' >"$work/fly.zsim"
printf 'seed 1\nadvance 10\ncheck 00000000\n' >"$work/mismatch.zsim"

# record_to_a_full_disk: the game recording under a file size limit of 0, ended by SIGTERM once
# it has said that the recording has ended; its status, and its messages on standard error.
record_to_a_full_disk() {
    local log=$work/full.log
    # shellcheck disable=SC2016 # expanded by that bash
    setsid bash -c 'ulimit -f 0; exec "$0" --record "$1"' "$game" "$work/full.zsim" \
        2> >(cat >"$log") </dev/null &
    local pid=$! status=0
    local deadline=$((SECONDS + 60))
    until grep -q unrecorded "$log" 2>/dev/null || ((SECONDS > deadline)); do sleep 0.1; done
    kill -TERM "$pid"
    wait "$pid" || status=$?
    cat "$log" >&2
    return "$status"
}

# The cases, "PROGRAM<TAB>STATUS<TAB>COMMAND": COMMAND, run by bash with $game, $sim and $work, must
# end with STATUS, and each line it writes on standard error that starts with PROGRAM's name or
# with "Try" must be a message that PROGRAM's page quotes under STATUS.
cases=$(
    cat <<'CASES'
zeltor	0	"$game" --replay "$work/ok.zsim" >/dev/null
zeltor	0	record_to_a_full_disk
zeltor	1	"$game" --replay "$work/ok.zsim" >/dev/full
zeltor	1	env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$game"
zeltor	2	"$game" --bogus
zeltor	2	"$game" --version extra
zeltor	2	"$game" --record "$work/new.zsim" --replay "$work/ok.zsim"
zeltor	2	"$game" --record "$work/exists.zsim"
zeltor	2	"$game" --record "$work/link.zsim" --force
zeltor	2	"$game" --record "$work" --force
zeltor	2	"$game" --record "$work/fifo.zsim" --force
zeltor	2	"$game" --record /dev/null --force
zeltor	2	"$game" --replay "$work/missing.zsim"
zeltor	2	"$game" --replay "$work/empty.zsim"
zeltor	2	"$game" --replay "$work/unseeded.zsim"
zeltor	2	"$game" --replay "$work/set.zsim"
zeltor	2	"$game" --replay "$work/rand.zsim"
zeltor	2	"$game" --replay "$work/reseeded.zsim"
zeltor	2	"$game" --replay "$work/fire.zsim"
zeltor	2	"$game" --replay "$work/fly.zsim"
zeltor	3	"$game" --replay "$work/mismatch.zsim"
zeltor-sim	0	printf 'click start\nadvance 100\ndump\nclick close\n' | "$sim" >/dev/null
zeltor-sim	1	printf 'dump\n' | "$sim" >/dev/full
zeltor-sim	2	"$sim" "$work/fly.zsim"
zeltor-sim	2	echo advance 86400001 | "$sim"
zeltor-sim	2	echo advance 99999999999999999999 | "$sim"
zeltor-sim	2	printf 'stall 86400000000\nadvance 1\n' | "$sim"
zeltor-sim	2	printf 'stall 86400000000\nstall 1\n' | "$sim"
zeltor-sim	2	"$sim" /dev/zero
zeltor-sim	2	"$sim" "$work/missing.zsim"
zeltor-sim	2	"$sim" <"$work"
zeltor-sim	2	"$sim" --bogus
zeltor-sim	2	"$sim" "$work/ok.zsim" extra
zeltor-sim	3	"$sim" "$work/mismatch.zsim"
CASES
    if [ "$sanitized" -eq 0 ]; then
        # Lines of 2^18 draws each, without end, under a 100 MB limit: memory runs out.
        # shellcheck disable=SC2016 # a case's command, expanded when it runs
        printf 'zeltor-sim\t2\t%s\n' 'awk "BEGIN { s = \" 0\"; for (i = 0; i < 18; i++) s = s s; while (1) print \"rand\" s }" | (ulimit -v 100000; exec "$sim")'
    fi
)

declare -A matched=()
failed=0
check_options "$game" "$man_dir/zeltor.6.in"
check_options "$sim" "$man_dir/zeltor-sim.6.in"

while IFS=$'\t' read -r program want command; do
    page=$man_dir/$program.6.in
    status=0
    (eval "$command") >/dev/null 2>"$work/err" </dev/null || status=$?
    if [ "$status" -ne "$want" ]; then
        echo "FAIL: $command: exit status $status, wanted $want: $(cat -v "$work/err")"
        failed=1
        continue
    fi
    grep -qx "$want" <(statuses "$page") || { echo "FAIL: $page has no exit status $want"; failed=1; }
    while IFS= read -r line; do
        found=0
        while IFS=$'\t' read -r where pattern; do
            [ "$where" = "$want" ] || [ "$where" = any ] || continue
            if [[ $line =~ ^$pattern$ ]]; then
                found=1
                matched[$program:$pattern]=1
            fi
        done < <(quoted "$page")
        [ "$found" -eq 1 ] || { echo "FAIL: $page does not quote under $want: $line ($command)"; failed=1; }
    done < <(grep -E "^($program: |Try )" "$work/err" || true)
done <<<"$cases"

# Every message the pages quote was given by a run above (out of memory only where a limit can
# be set).
for program in zeltor zeltor-sim; do
    while IFS=$'\t' read -r _ pattern; do
        [ -n "${matched[$program:$pattern]:-}" ] && continue
        [ "$sanitized" -eq 1 ] && [[ $pattern == *'out of memory' ]] && continue
        echo "FAIL: $program.6 quotes a message no run gave: $pattern"
        failed=1
    done < <(quoted "$man_dir/$program.6.in")
done
[ "$failed" -eq 0 ] || exit 1
echo "the pages' options match --help, and their $(quoted "$man_dir/zeltor.6.in" | wc -l) and" \
    "$(quoted "$man_dir/zeltor-sim.6.in" | wc -l) messages each come from a run with their status"
