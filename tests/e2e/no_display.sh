# shellcheck shell=bash
# Shared by the scripts that run the programs without any display: a folder of the script's own,
# $work, removed at the end, with the runtime folder Qt asks for, and no X, Wayland or platform
# named, so that anything that would need a display fails as it does for a user without one.
# Usage: source no_display.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
