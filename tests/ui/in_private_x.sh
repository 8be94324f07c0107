#!/bin/bash
# Runs a command in an X server of its own, which goes with it: for the tests that read the
# window's pixels back from the server, as a player sees them.
# Usage: in_private_x.sh COMMAND...
set -euo pipefail
WORK=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xserver.sh"
trap 'stop_private_x; rm -rf "$WORK"' EXIT
# Large enough for the whole window at a device pixel ratio of 1.75.
start_private_x "$WORK" 1600x1200x24
"$@"
