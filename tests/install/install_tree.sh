#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop sees: the binary, the menu
# entry, the metainfo and the theme icons, all valid and all named by one desktop id.
set -euo pipefail
build=$1 id=$2
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"
check_layout "$work/prefix" "$id"
