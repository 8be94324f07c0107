#!/usr/bin/env bash
# `make run` on a fresh clone builds the game alone, the program zeltor and what it needs, so the
# window opens without waiting for the tests and benchmarks; `make test` builds everything. Each
# is run in a scratch build folder whose build tool only says what it would build (ninja -n).
set -euo pipefail
source_dir=$1
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The build tool CMake is given: ninja itself while CMake configures or asks its version; with
# EDGES set, a build is ninja's dry run, with what it would build written to EDGES.
cat >"$work/ninja" <<'NINJA'
#!/bin/sh
if [ -z "${EDGES:-}" ] || [ "$1" = --version ]; then exec ninja "$@"; fi
exec ninja -n "$@" >>"$EDGES"
NINJA
chmod +x "$work/ninja"
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_MAKE_PROGRAM="$work/ninja" \
    >"$work/configure.log" 2>&1 || fail "the scratch folder does not configure: $(cat "$work/configure.log")"
all=$(ninja -C "$work/build" -t targets all | grep -c '\.o: CXX_COMPILER') || true

# And a ctest that runs nothing, since nothing is built.
mkdir "$work/bin"
printf '#!/bin/sh\n' >"$work/bin/ctest"
chmod +x "$work/bin/ctest"

# would_build TARGET: the objects `make TARGET` has the build tool compile. PACKAGES= keeps the
# Debian packages out of it and WEB_TEST_NEEDS= the browser edition, which has a build of its
# own; the game, never built, does not start.
would_build() {
    : >"$work/edges"
    EDGES=$work/edges PATH=$work/bin:$PATH \
        make -C "$source_dir" "$1" BUILD="$work/build" PACKAGES= WEB_TEST_NEEDS= JOBS=1 \
        >"$work/make.log" 2>&1 || true
    grep -oE 'Building CXX object [^ ]+' "$work/edges" | sed 's/^Building CXX object //' | sort -u
}

run=$(would_build run)
[ -n "$run" ] || fail "make run builds nothing: $(cat "$work/make.log")"
grep -qx 'src/qt/CMakeFiles/zeltor.dir/main.cpp.o' <<<"$run" || fail "make run does not build the game"
others=$(grep -vE '^src/' <<<"$run" || true)
[ -z "$others" ] || fail "make run builds more than the game: $(xargs <<<"$others")"
echo "make run compiles $(wc -l <<<"$run") of $all objects"

test_objects=$(would_build test)
[ "$(wc -l <<<"$test_objects")" -eq "$all" ] ||
    fail "make test compiles $(wc -l <<<"$test_objects") of $all objects"
echo "make test compiles all $all"
