#!/usr/bin/env bash
# The runner as a program, against hostile input and a hostile environment: each case ends with
# the exit status and the message on standard error that the README promises, never a hang, an
# abort or a success that is not one. Without an argument the script comes from standard input
# with the same result as from the file.
# Usage: command-line.sh ZELTOR_SIM SCENARIO_WITHOUT_EXTENSION
# shellcheck disable=SC2016 # the cases are scripts for bash -c, expanded there
set -u
export tool=$1
export ok=$2.zsim
work=$(mktemp -d)
export work
trap 'rm -rf "$work"' EXIT
failed=0

# check STATUS HOW WANTED COMMAND: runs COMMAND in bash (with $tool, $ok and $work) and compares
# its exit status and its standard error, without the line end, with WANTED: the same text
# (HOW is "is") or a whole match of the extended regular expression (HOW is "like").
check() {
    local want=$1 how=$2 wanted=$3 command=$4
    bash -c "$command" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    local err
    err=$(cat -v "$work/err")
    local matches=1
    if [ "$how" = is ]; then
        [ "$err" = "$wanted" ] || matches=0
    else
        [[ $err =~ ^($wanted)$ ]] || matches=0
    fi
    if [ "$got" -ne "$want" ] || [ "$matches" -eq 0 ]; then
        echo "FAIL: $command"
        echo "  exited $got (wanted $want); standard error, with cat -v:"
        echo "  $err"
        echo "  wanted it to be ($how): $wanted"
        failed=1
    fi
}

# A memory limit cannot be set under AddressSanitizer, which reserves terabytes of address space.
sanitized=0
ldd "$tool" 2>/dev/null | grep -q libasan && sanitized=1

# The arguments and the script's file.
check 2 is "zeltor-sim: cannot open $work/missing.zsim: No such file or directory" \
    '"$tool" "$work/missing.zsim"'
check 2 is "zeltor-sim: cannot open $work: Is a directory" '"$tool" "$work"'
check 2 is "zeltor-sim: unexpected argument 'extra'"$'\n'"Try 'zeltor-sim --help'." \
    '"$tool" "$ok" extra'
check 2 is "zeltor-sim: unknown option '--bogus'"$'\n'"Try 'zeltor-sim --help'." '"$tool" --bogus'
check 2 is "zeltor-sim: unexpected argument 'extra'"$'\n'"Try 'zeltor-sim --help'." \
    '"$tool" --version extra'

# The help and the version, on standard output; - is standard input, and -- ends the options.
check 0 is '' '"$tool" --help | grep -qx "Usage: zeltor-sim \[SCRIPT\]"'
check 0 is '' '"$tool" -h | grep -q "^  -v, --version "'
check 0 is '' '[ "$("$tool" --version)" = "zeltor-sim 1.0.0" ] && [ "$("$tool" -v)" = "zeltor-sim 1.0.0" ]'
check 0 is '' 'cmp -s <("$tool" - <"$ok") <("$tool" "$ok")'
check 2 is "zeltor-sim: cannot open --help: No such file or directory" 'cd "$work" && "$tool" -- --help'

# Reading fails: a message and status 2, not the success of an empty script.
check 2 is 'zeltor-sim: cannot read standard input: Is a directory' '"$tool" <"$work"'
check 2 is 'zeltor-sim: cannot read standard input: Is a directory' '"$tool" - <"$work"'
check 2 is 'zeltor-sim: cannot read /proc/self/mem: Input/output error' '"$tool" /proc/self/mem'

# Writing fails: a message and status 1, as soon as the first dump cannot be written.
check 1 is 'zeltor-sim: cannot write standard output: No space left on device' \
    '"$tool" "$ok" >/dev/full'
check 1 is 'zeltor-sim: cannot write standard output: Bad file descriptor' '"$tool" "$ok" >&-'
# The reader goes away: no silent death by SIGPIPE.
check 1 is 'zeltor-sim: cannot write standard output: Broken pipe' \
    'yes dump | "$tool" | head -c 1 >/dev/null; exit ${PIPESTATUS[1]}'
# A bad line still exits 2 with nowhere to say so.
check 2 is '' 'echo fly | "$tool" 2>&-'

# One advance goes no further than a virtual day; the clock, a day a line, a thousand days.
check 0 is '' 'printf "advance 86400000\ndump\n" | "$tool"'
check 0 is '' 'printf "advance 86400000\nadvance 86400000\nclick start\nadvance 9000\ndump\n" | "$tool"'
check 2 is 'zeltor-sim: standard input:1: advance 1000000000000 is longer than a day, 86400000 ms' \
    'echo advance 1000000000000 | "$tool"'
check 2 is 'zeltor-sim: standard input:1001: advance 1 takes the clock past 86400000000 ms' \
    'yes advance 86400000 | head -n 1000 | { cat; echo advance 1; } | "$tool"'

# Endless or huge lines are refused after 1 MiB, whatever the bytes.
check 2 is 'zeltor-sim: /dev/zero:1: line too long' '"$tool" /dev/zero'
check 2 is 'zeltor-sim: standard input:2: line too long' \
    '{ echo dump; head -c 100000000 /dev/zero | tr "\0" x; } | "$tool" >/dev/null'
if [ "$sanitized" -eq 0 ]; then
    # Lines of 2^18 draws each, without end, under a 100 MB limit: memory runs out.
    check 2 like 'zeltor-sim: standard input:[0-9]+: out of memory' \
        'awk "BEGIN { s = \" 0\"; for (i = 0; i < 18; i++) s = s s; while (1) print \"rand\" s }" |
         (ulimit -v 100000; exec "$tool")'
fi

# A file size limit is a failed write with its reason, not a death by SIGXFSZ.
check 1 is 'zeltor-sim: cannot write standard output: File too large' \
    'yes dump | head -n 100 | (ulimit -f 1; exec "$tool" >"$work/limited.out")'

if [ "$sanitized" -eq 0 ]; then
    # Under every memory limit from too little to load the program up to plenty: out of memory
    # wherever it runs out (before the first line, in the streams' set-up, in a line), or done;
    # never an abort. A limit too small for the loader itself (127) never reaches the runner.
    for limit in $(seq 4000 40 9000); do
        printf 'dump\nrand 0.5 0.5\ndump\n' >"$work/small.zsim"
        (ulimit -v "$limit"; exec "$tool" "$work/small.zsim") >"$work/out" 2>"$work/err"
        got=$?
        case "$got:$(cat -v "$work/err")" in
        127:*) ;;
        2:"zeltor-sim: out of memory" | 2:"zeltor-sim: $work/small.zsim:"[0-9]*": out of memory") ;;
        0:) [ "$(wc -l <"$work/out")" -eq 2 ] || { echo "FAIL: ulimit -v $limit: dumps lost"; failed=1; } ;;
        *)
            echo "FAIL: ulimit -v $limit: exited $got: $(cat -v "$work/err")"
            failed=1
            ;;
        esac
    done
fi

# Whatever check a message comes from, what cannot be seen shows escaped: a number's word, a
# file's name.
check 2 is 'zeltor-sim: standard input:1: advance -1.\x1b]0;x is negative' \
    'printf "advance -1.\033]0;x\n" | "$tool"'
check 2 is "zeltor-sim: cannot open $work/a\\x1b]0;b: No such file or directory" \
    '"$tool" "$work/$(printf "a\033]0;b")"'

# The offending word shows with what cannot be seen escaped, whole, past a NUL.
check 2 is "zeltor-sim: standard input:1: unknown command 'click\\x00start'" \
    'printf "click\0start\n" | "$tool"'
check 2 is "zeltor-sim: standard input:1: unknown command '\\ufeffclick'" \
    'printf "\xef\xbb\xbfclick start\n" | "$tool"'
check 2 is "zeltor-sim: standard input:1: unknown command 'click\\u00a0start'" \
    'printf "click\xc2\xa0start\n" | "$tool"'
check 2 is "zeltor-sim: standard input:1: unknown command '\\x1b[2Jdump'" \
    'printf "\033[2Jdump\n" | "$tool"'
check 2 is "zeltor-sim: standard input:1: unknown name 'Score\\x07'" \
    'printf "set Score\a 5\n" | "$tool"'

"$tool" <"$ok" >"$work/stdin.out" 2>"$work/stdin.err"
status=$?
if [ "$status" -ne 0 ] || [ -s "$work/stdin.err" ] || ! cmp -s "$work/stdin.out" "$2.out"; then
    echo "FAIL: the script on standard input did not print $2.out (status $status):"
    diff -u "$2.out" "$work/stdin.out"
    cat "$work/stdin.err"
    failed=1
fi
exit $failed
