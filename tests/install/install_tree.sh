#!/usr/bin/env bash
# Installs the build into a scratch prefix as the README says, stripped, and checks what the
# desktop sees: the binary in bin/, the menu entry that starts it, the metainfo, the theme icons
# and the manual page, all valid and all named by one desktop id; and the scenario runner beside
# the game with its own manual page.
set -euo pipefail
build=$1 id=$2 source_dir=$3
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$work/prefix
cmake --install "$build" --strip --prefix "$prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"
check_layout "" "$prefix" "$id" bin

# Stripped means no debug information and no compiler stamps, for the game and the runner alike.
for program in zeltor zeltor-sim; do
    sections=$(readelf -SW "$prefix/bin/$program" | grep -oE '\.(debug_[a-z_]+|comment|symtab)\b' | sort -u || true)
    [ -z "$sections" ] || fail "the installed $program keeps $(xargs <<<"$sections") after --strip"
    echo "bin/$program: stripped, $(stat -c %s "$prefix/bin/$program") bytes"
done
# The README's figure for the stripped game is this build's, to a tenth, when this is the build
# the README speaks of: RelWithDebInfo, without sanitizers.
cache=$build/CMakeCache.txt
if grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$cache" && ! grep -q -- '-fsanitize' "$cache"; then
    size=$(stat -c %s "$prefix/bin/zeltor")
    said=$(tr -s ' \n' ' ' <"$source_dir/README.md" | grep -oE 'the game is then (about )?[0-9,]+ kB' |
        grep -oE '[0-9,]+' | tr -d ,) || fail "the README gives no size for the stripped game"
    if [ $((size * 10)) -lt $((said * 1000 * 9)) ] || [ $((size * 10)) -gt $((said * 1000 * 11)) ]; then
        fail "the README says the stripped game is $said kB; it is $size bytes"
    fi
fi

[ -f "$prefix/share/doc/zeltor/LICENSE" ] || fail "no LICENSE under $prefix/share/doc/zeltor"
# The Debian layout stays out of an install to a prefix.
for path in games share/doc/zeltor/copyright share/doc/zeltor/changelog.Debian.gz share/lintian; do
    [ ! -e "$prefix/$path" ] || fail "an install to a prefix has the package's $path"
done
