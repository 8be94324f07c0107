#!/usr/bin/env bash
# The layers of src/ in their order, each built on those before it:
#   platform <- form <- game <- script <- qt
# A file of one layer may include its own layer's headers and those of the layers before it,
# never a later one's. Prints each include against the order as FILE:LINE: and fails if any.
# Usage: .ci/layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
src=src
layers=(platform form game script qt)
bad=0
for ((i = 0; i < ${#layers[@]}; i++)); do
    layer=${layers[$i]}
    later=("${layers[@]:$((i + 1))}")
    [ "${#later[@]}" -gt 0 ] || continue
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(
        IFS='|'
        echo "${later[*]}"
    ))/"
    while IFS= read -r hit; do
        echo "$hit: $layer may not include a later layer's header (order: ${layers[*]})"
        bad=1
    done < <(grep -rnE "$pattern" "$src/$layer" || true)
done
exit $bad
