#!/usr/bin/env bash
# Checks that every area includes only areas below it (and a room only rooms below it): a lower
# area reaches a higher one through the hooks it declares, never through its headers.
# Usage: scripts/check-layers.sh [SOURCE_DIR]; prints each upward include and exits 1 if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Lowest first; an area's rooms come before the area's own files.
layers="platform base zentlib/data zentlib/store sound input app graphics framework rig2d ui
        script/host script/sprite script/bindings script/scene script dungeon effects effects/catalogue presentation/puppet
        presentation/field presentation/interface presentation/hud presentation
        battle camp system/saves system/disguise system/menus system/title system launcher game"

folders=$(for layer in $layers; do [[ -d $layer ]] && echo "$layer"; done)
# shellcheck disable=SC2086
grep -rnoE --include='*.cpp' --include='*.h' '^#include "[^"]+"' $folders |
awk -v layers="$layers" '
    BEGIN { n = split(layers, order, /[ \n]+/) }
    # The rank of the layer holding a path: the longest layer that is a prefix of it.
    function rank(path,    i, best, length_best) {
        best = 0; length_best = 0
        for (i = 1; i <= n; i++)
            if (order[i] != "" && index(path, order[i] "/") == 1 && length(order[i]) > length_best) {
                best = i; length_best = length(order[i])
            }
        return best
    }
    {
        split($0, parts, ":")
        file = parts[1]; included = parts[3]
        sub(/^#include "/, "", included); sub(/"$/, "", included)
        from = rank(file); to = rank(included)
        if (to > from) {
            printf "%s includes %s (%s lies above %s)\n", file, included, order[to], order[from]
            bad = 1
        }
    }
    END { exit bad }'
