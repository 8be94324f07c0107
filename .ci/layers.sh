#!/usr/bin/env bash
# The layers of src/ in their order, each built on those before it:
#   platform <- form <- game <- script <- the two front ends, qt and web
# A file of one layer may include its own layer's headers and those of the layers before it,
# never a later one's: nothing below the front ends includes qt/ or web/. The two front ends
# stand side by side on the same four layers, and neither includes anything of the other.
# Prints each include against the order as FILE:LINE: and fails if any.
# Usage: .ci/layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
src=src
layers=(platform form game script)
front_ends=(qt web)
bad=0

# The includes in $src/FOLDER of a header of any of the other folders named.
includes_of() {
    local folder=$1
    shift
    local IFS='|'
    grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($*)/" "$src/$folder" || true
}

for ((i = 0; i < ${#layers[@]}; i++)); do
    layer=${layers[$i]}
    later=("${layers[@]:$((i + 1))}" "${front_ends[@]}")
    while IFS= read -r hit; do
        echo "$hit: $layer may not include a later layer's header (order: ${layers[*]}, then ${front_ends[*]})"
        bad=1
    done < <(includes_of "$layer" "${later[@]}")
done
while IFS= read -r hit; do
    echo "$hit: the two front ends, qt and web, include nothing of each other"
    bad=1
done < <(includes_of qt web
    includes_of web qt)
exit $bad
