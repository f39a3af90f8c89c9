#!/usr/bin/env bash
# floortool over the built demo tables: the layout ids, a floor printed twice from the same seed
# words comes out the same, its JSON form has the grid's rows and sizes, and bad arguments end
# with a message and a non-zero exit code.
set -euo pipefail
floortool="$1/floortool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$floortool" layouts > "$work/layouts.txt"
[[ "$(tr '\n' ' ' < "$work/layouts.txt")" == "1 2 1000 " ]] || { echo "unexpected layouts:"; cat "$work/layouts.txt"; exit 1; }

"$floortool" print 2 11 22 33 44 > "$work/a.txt"
"$floortool" print 2 11 22 33 0x2c > "$work/b.txt"
cmp -s "$work/a.txt" "$work/b.txt" || { echo "same seeds, different floors"; exit 1; }
grep -q '^grid        ([0-9]*,[0-9]*)$' "$work/a.txt" || { echo "no grid line"; cat "$work/a.txt"; exit 1; }

"$floortool" print 1 5 6 7 8 --json > "$work/floor.json"
width=$(sed -n 's/.*"width": \([0-9]*\).*/\1/p' "$work/floor.json")
height=$(sed -n 's/.*"height": \([0-9]*\).*/\1/p' "$work/floor.json")
rooms=$(sed -n 's/.*"rooms": \([0-9]*\).*/\1/p' "$work/floor.json")
rows=$(grep -c '^  \[' "$work/floor.json")
[[ "$rows" -eq "$height" ]] || { echo "rows $rows, height $height"; exit 1; }
awk -v w="$width" -v r="$rooms" '/^  \[/ {
    line = $0; gsub(/[][ ]/, "", line); sub(/,$/, "", line); n = split(line, cells, ",");
    if (n != w) { print "row of " n " cells, width " w; exit 1 }
    for (i = 1; i <= n; ++i) if (cells[i] < -3 || cells[i] >= r) { print "bad cell " cells[i]; exit 1 }
}' "$work/floor.json"
[[ "$rooms" -ge 5 && "$rooms" -le 6 ]] || { echo "layout 1 has 5 or 6 rooms, got $rooms"; exit 1; }

if "$floortool" print 1 2 3 > "$work/out.txt" 2> "$work/err.txt"; then echo "short seed list accepted"; exit 1; fi
grep -q usage "$work/err.txt" || { echo "no usage line"; exit 1; }
if "$floortool" print one 1 2 3 4 2> "$work/err.txt"; then echo "bad id accepted"; exit 1; fi
grep -q "floortool:" "$work/err.txt" || { echo "no error line"; exit 1; }
