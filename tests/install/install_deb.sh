#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and checks its files and dependencies;
# then the packaged binary runs in Xvfb and a click on CLOSE ends it with status 0.
set -euo pipefail
build=$1 id=$2
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
GAME_PID= XVFB_PID=
trap 'stop_pid "$GAME_PID"; stop_pid "$XVFB_PID"; rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pack" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/pack/zeltor_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no zeltor_*.deb: $(ls "$work/pack")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 fonts-ipafont-gothic; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the package does not depend on $package"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"

dpkg -x "$deb" "$work/root"
check_layout "$work/root/usr" "$id"
run_and_close "$work/root/usr/bin/zeltor" "$work"
