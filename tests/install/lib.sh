# Shared steps of the install tests: checking an installed tree and running the installed game.
# Sourced by the test scripts; every wait polls against a generous deadline.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The width and height of a PNG, read from its header.
png_size() {
    local bytes
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' \n' ' ')
    set -- $bytes
    echo "$(($1 << 24 | $2 << 16 | $3 << 8 | $4))x$(($5 << 24 | $6 << 16 | $7 << 8 | $8))"
}

# check_layout ROOT PREFIX APP_ID GAMEDIR: everything a desktop needs of the game lies under
# ROOT/PREFIX and validates; the game is GAMEDIR/zeltor under PREFIX, and the menu entry starts it
# there. ROOT is empty for an install to PREFIX itself, or the root of an unpacked package.
check_layout() {
    local root=$1 prefix=$2 id=$3 gamedir=$4
    local tree=$root$prefix
    local desktop=$tree/share/applications/$id.desktop
    local metainfo=$tree/share/metainfo/$id.metainfo.xml

    [ -x "$tree/$gamedir/zeltor" ] || fail "no executable $tree/$gamedir/zeltor"

    [ -f "$desktop" ] || fail "no desktop entry $desktop"
    local line
    for line in "Name=Zeltor" "Exec=$prefix/$gamedir/zeltor" "Icon=$id" "Categories=Game;ArcadeGame;" \
        "Type=Application"; do
        grep -qxF "$line" "$desktop" || fail "$desktop lacks the line $line: $(cat "$desktop")"
    done
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"

    [ -f "$metainfo" ] || fail "no AppStream metainfo $metainfo"
    grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$metainfo does not launch $id.desktop"
    grep -qF "<project_license>MIT</project_license>" "$metainfo" || fail "$metainfo has no MIT licence"
    # The tree check also ties the metainfo to its desktop entry under the same prefix.
    appstreamcli validate-tree --no-net --strict "$tree" ||
        fail "appstreamcli rejects the metainfo under $tree"

    local side png
    for side in 16 32 64 128; do
        png=$tree/share/icons/hicolor/${side}x${side}/apps/$id.png
        [ -f "$png" ] || fail "no icon $png"
        [ "$(png_size "$png")" = "${side}x${side}" ] || fail "$png is $(png_size "$png"), not ${side}x${side}"
    done
    check_manual_page "$tree"
    echo "layout under $tree: complete and valid"
}

# check_manual_page TREE: zeltor(6) lies under TREE, plain or compressed, renders without a
# warning and has the sections a reader looks for.
check_manual_page() {
    local pages=("$1"/share/man/man6/zeltor.6*)
    [ -f "${pages[0]}" ] || fail "no manual page zeltor.6 under $1/share/man/man6"
    local warnings text section
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "${pages[0]}" 2>&1 >/dev/null) ||
        fail "man cannot render ${pages[0]}: $warnings"
    [ -z "$warnings" ] || fail "man warns about ${pages[0]}: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "${pages[0]}" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION KEYS BUTTONS "EXIT STATUS"; do
        grep -qx "$section" <<<"$text" || fail "${pages[0]} has no section $section"
    done
}

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xserver.sh"

# start_xvfb WORKDIR: a private X server on a display it picks itself; sets DISPLAY and XVFB_PID.
start_xvfb() {
    start_private_x "$1" || fail "no private X server"
}

# stop_pid PID: ends a process this test started, if it still runs; never fails the test itself.
stop_pid() {
    if [ -n "${1:-}" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

find_window() {
    WINDOW=$(xdotool search --all --onlyvisible --pid "$1" --name '^Zeltor$' 2>/dev/null | head -n1)
    [ -n "$WINDOW" ]
}

exited() { ! kill -0 "$1" 2>/dev/null; }

# click_close_and_wait PID: clicks CLOSE until the game has gone (the first click may come before
# the window takes input); fails if it never goes.
click_close_and_wait() {
    local pid=$1 deadline=$((SECONDS + 60))
    while ! exited "$pid"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the game did not close on a click on CLOSE"
        xdotool mousemove --window "$WINDOW" "$CLOSE_X" "$CLOSE_Y" click 1
        poll 5 exited "$pid" || true
    done
}

# run_and_close BINARY WORKDIR: the game starts in Xvfb, shows its window, and a click on CLOSE
# ends it with exit status 0.
run_and_close() {
    local binary=$1 work=$2 status=0
    start_xvfb "$work"
    "$binary" >"$work/game.log" 2>&1 &
    GAME_PID=$!
    poll 60 find_window "$GAME_PID" ||
        fail "no window \"Zeltor\" appeared: $(cat "$work/game.log")"
    echo "window $WINDOW is up on $DISPLAY"
    click_close_and_wait "$GAME_PID"
    wait "$GAME_PID" || status=$?
    GAME_PID=
    [ "$status" -eq 0 ] || fail "the game exited with status $status: $(cat "$work/game.log")"
    echo "CLOSE ended the game with status 0"
}
