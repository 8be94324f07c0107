#!/usr/bin/env bash
# Builds the Debian package and holds it to Debian's rules: lintian reports no error and no
# warning (its tags are printed whatever they are). Then the package is unpacked into a scratch
# root and its fields, layout and Debian files are checked, and the packaged binary runs in Xvfb,
# where a click on CLOSE ends it with status 0.
set -euo pipefail
build=$1 id=$2 maintainer=$3 source_dir=$4
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
GAME_PID='' XVFB_PID=''
trap 'stop_pid "$GAME_PID"; stop_pid "$XVFB_PID"; rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pack" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/pack/zeltor_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no zeltor_*.deb: $(ls "$work/pack")"
deb=${debs[0]}

# Every tag down to the informational ones, and the overridden ones (as O:) with their reasons.
# Lintian's own exit status would count an overridden tag it shows at its level, so the verdict
# comes from the tags: any E: or W: fails.
lintian --display-info --show-overrides --fail-on none "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian could not check the package: $(cat "$work/lintian.log")"
echo "lintian on $(basename "$deb"):"
grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/  /' || echo "  (no tags)"
if grep -qE '^[EW]: ' "$work/lintian.log"; then
    fail "lintian reports errors or warnings: $(grep -E '^[EW]: ' "$work/lintian.log" | tr '\n' ' ')"
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 fonts-ipafont-gothic; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the package does not depend on $package"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
    fail "the maintainer is \"$(dpkg-deb -f "$deb" Maintainer)\", not \"$maintainer\""

root=$work/root
dpkg -x "$deb" "$root"
check_layout "$root" /usr "$id" games
[ ! -e "$root/usr/bin" ] || fail "the package installs into /usr/bin: $(ls "$root/usr/bin")"

doc=$root/usr/share/doc/zeltor
# The newest changelog entry names the package's version and is signed by its maintainer.
version=$(dpkg-deb -f "$deb" Version)
changelog=$(gzip -dc "$doc/changelog.Debian.gz") || fail "no readable $doc/changelog.Debian.gz"
[[ "$(head -n1 <<<"$changelog")" == "zeltor ($version) "* ]] ||
    fail "the changelog begins \"$(head -n1 <<<"$changelog")\", not with version $version"
grep -qE "^ -- $maintainer  " <<<"$changelog" || fail "the changelog entry is not signed by $maintainer"

# The copyright file carries LICENSE word for word, in the machine-readable format.
copyright=$doc/copyright
head -n1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$copyright is not in the machine-readable format"
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$copyright" ||
    fail "$copyright lacks the copyright line of LICENSE"
# The stand-alone licence paragraph: its text lines are indented, an empty line written " .".
awk 'text && !/^ / { exit } text { sub(/^ \.$/, " "); print substr($0, 2) }
     previous == "" && $0 == "License: Expat" { text = 1 } { previous = $0 }' "$copyright" \
    >"$work/licence-text"
tail -n +5 "$source_dir/LICENSE" | diff -u - "$work/licence-text" ||
    fail "the licence text of $copyright differs from LICENSE"
[ ! -e "$doc/LICENSE" ] || fail "the package carries LICENSE besides its copyright file"

run_and_close "$root/usr/games/zeltor" "$work"
