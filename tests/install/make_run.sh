#!/usr/bin/env bash
# `make run` on a fresh clone builds the game alone, the program zeltor and what it needs, so the
# window opens without waiting for the tests and benchmarks, and installs no test tool: its
# configure needs none of the tests' libraries; `make test` builds everything and refuses to go on
# without them. Each is run in a scratch build folder whose build tool only says what it would
# build (ninja -n).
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

# would_build TARGET [BUILD]: the objects `make TARGET` has the build tool compile in BUILD (the
# scratch folder by default). The empty package lists keep the Debian packages out of it and WEB_TEST_NEEDS= the browser edition, which has a build of its
# own; the game, never built, does not start.
would_build() {
    : >"$work/edges"
    EDGES=$work/edges PATH=$work/bin:$PATH \
        make -C "$source_dir" "$1" BUILD="${2:-$work/build}" RUN_PACKAGES= TEST_PACKAGES= PACKAGES= \
        WEB_TEST_NEEDS= JOBS=1 \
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

# The packages `make run` would install name no tool or library of the tests, the checks or the
# package.
packages=$(make -s -n -C "$source_dir" run | sed -n 's/^.*for p in \([^;]*\); do.*$/\1/p')
[ -n "$packages" ] || fail "make -n run names no package"
for tool in clang clang-format libclang-rt-14-dev shellcheck lintian weston imagemagick xvfb xauth \
    xdotool x11-utils libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev at-spi2-core \
    python3-dbus appstream desktop-file-utils dpkg-dev man-db; do
    ! grep -qw -- "$tool" <<<"$packages" || fail "make run installs $tool: $packages"
done
echo "make run installs $(wc -w <<<"$packages") packages: $(xargs <<<"$packages")"

# With GoogleTest, Google Benchmark and pkg-config's xcb modules out of sight, the game still
# configures and builds, with the tests and benchmarks left out...
bare=$work/bare
mkdir "$work/no-pkgconfig"
hide=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
PKG_CONFIG_LIBDIR=$work/no-pkgconfig cmake -S "$source_dir" -B "$bare" -G Ninja \
    -DCMAKE_MAKE_PROGRAM="$work/ninja" "${hide[@]}" >"$work/bare.log" 2>&1 ||
    fail "the game does not configure without the tests' libraries: $(cat "$work/bare.log")"
grep -q 'the tests are left out' "$work/bare.log" || fail "no note that the tests are left out"
grep -q 'the benchmarks are left out' "$work/bare.log" || fail "no note that the benchmarks are left out"
bare_run=$(PKG_CONFIG_LIBDIR=$work/no-pkgconfig would_build run "$bare")
grep -qx 'src/qt/CMakeFiles/zeltor.dir/main.cpp.o' <<<"$bare_run" ||
    fail "make run does not build the game without the tests' libraries: $(cat "$work/make.log")"

# ...while the configure of `make test` stops at the first that is missing, rather than run a
# suite with the tests left out.
if PKG_CONFIG_LIBDIR=$work/no-pkgconfig cmake -S "$source_dir" -B "$bare" -DZELTOR_REQUIRE_TESTS=ON \
    >"$work/required.log" 2>&1; then
    fail "the configure for make test goes on without GoogleTest"
fi
grep -q 'GTest' "$work/required.log" || fail "the configure for make test does not name GoogleTest: $(cat "$work/required.log")"
echo "without the tests' libraries the game configures and builds; make test's configure refuses"
