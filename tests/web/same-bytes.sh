#!/usr/bin/env bash
# The scenario runner built to WebAssembly, under node, prints the same bytes as the native one:
# every golden scenario, and a long generated game that also moves the sprites to fractional
# and far-off places, each compared on standard output, standard error and exit status.
# Usage: same-bytes.sh NATIVE_ZELTOR_SIM WASM_ZELTOR_SIM_JS SCENARIO_FOLDER
# Exits 77 (skipped) when the WebAssembly runner has not been built: make web builds it.
set -u
native=$1
wasm=$2
scenarios=$3
[ -f "$wasm" ] || { echo "no $wasm: make web builds it"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seeded, so the same game every run: keys, spans to the microsecond, stalls, and writes of
# positions that only a script makes, some with many digits, some huge or tiny.
awk 'BEGIN {
    srand(22);
    print "seed 1234567890123456789";
    print "keydown 83"; print "keyup 83";
    split("32 37 38 39 40", keys, " ");
    for (i = 0; i < 3000; ++i) {
        r = rand();
        if (r < 0.3) printf "keydown %s\n", keys[int(rand() * 5) + 1];
        else if (r < 0.5) printf "keyup %s\n", keys[int(rand() * 5) + 1];
        else if (r < 0.9) printf "advance %.3f\n", rand() * 400;
        else if (r < 0.92) printf "stall %.3f\n", rand() * 2000;
        else if (r < 0.95) printf "set imgEnemy(%d).Left %.9g\n", int(rand() * 5), (rand() - 0.3) * 10 ^ int(rand() * 12 - 4);
        else if (r < 0.97) printf "set imgBeem.Top %.7f\n", rand() * 6000;
        else print "dump";
        if (i % 500 == 0) print "click start";
    }
    print "dump";
}' >"$work/generated.zsim"

failed=0
for script in "$scenarios"/*.zsim "$work/generated.zsim"; do
    name=$(basename "$script" .zsim)
    "$native" "$script" >"$work/native.out" 2>"$work/native.err"
    native_status=$?
    node "$wasm" "$script" >"$work/wasm.out" 2>"$work/wasm.err"
    wasm_status=$?
    for stream in out err; do
        if ! cmp -s "$work/native.$stream" "$work/wasm.$stream"; then
            echo "$name: standard $stream differs (- native, + WebAssembly):"
            diff -u "$work/native.$stream" "$work/wasm.$stream" | head -20
            failed=1
        fi
    done
    if [ "$native_status" -ne "$wasm_status" ]; then
        echo "$name: exit status $wasm_status under node, $native_status natively"
        failed=1
    fi
    echo "$name: $(wc -l <"$work/native.out") dumps, status $native_status"
done
exit $failed
