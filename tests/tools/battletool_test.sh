#!/usr/bin/env bash
# battletool over the built demo: the demo's saved battle lists every object the game restores
# (the player; the companion in its chain place, held by an enemy; enemies with their levels,
# HP, items, money, changed form and hold; floor items; traps, the two special ones among them),
# and saved and restored again it lists the same. Bad arguments and a missing file end with a
# message and a non-zero exit code.
set -euo pipefail
battletool="$1/battletool"
battle="$1/../demo/stage/battle.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$battletool" dump "$battle" > "$work/out.txt" 2> "$work/err.txt" || { echo "dump failed"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
expect() { grep -q -- "$1" "$work/out.txt" || { echo "missing: $1"; cat "$work/out.txt"; exit 1; }; }
expect '^restored 11 of 11 unit records, 7 of 7 floor-object records$'
expect '^saved and restored again: the same battle$'
expect 'form 0x01000103 at (9, 4)'
expect '^  level 7 highest 8 hp 61.5 / 61.5 statistics 55 10 6 5$'
expect '^  enemy base level 26 money 40 changed form 0x00000000$'
expect '^  carries 0x26000101 piece'
expect '^  held by 0x20000004$'
expect '^  held by 0x20000001$'
expect '^  companion chain 1 summoned by 0x00000000$'
expect '^  player mp [-0-9]* tp [-0-9]* dp 0$'
expect 'race 0x01000001 .* sides 0x00000001'
expect 'race 0x01000180 .* size 2 .* sides 0x00000200'
expect 'trap no 0x80000001 hidden rem 2$'
expect 'trap no 0x00000000 rem unlimited$'
expect 'race 0x000003f7 at (14, 12) trap no 0x00000000 rem 5$'
expect 'race 0x000003f8 at (15, 12) trap no 0x00000000 hidden rem unlimited$'
if grep -q "left out" "$work/err.txt"; then echo "a record was left out"; cat "$work/err.txt"; exit 1; fi

if "$battletool" dump > /dev/null 2> "$work/err.txt"; then echo "missing file name accepted"; exit 1; fi
grep -q usage "$work/err.txt" || { echo "no usage line"; exit 1; }
if "$battletool" dump "$work/none.json" > /dev/null 2> "$work/err.txt"; then echo "missing file accepted"; exit 1; fi
grep -q "battletool: cannot read" "$work/err.txt" || { echo "no error line"; exit 1; }

# A floor of the caves set up headless and written as a save: restored it lists the set-up's units
# and floor objects, and a second set-up of the floor restores to the same units, cells and draws.
"$battletool" setup 2 "$work/floor2.sav" > "$work/setup.txt" 2> /dev/null || { echo "setup failed"; cat "$work/setup.txt"; exit 1; }
"$battletool" setup 2 "$work/again.sav" > /dev/null 2>&1
units=$(sed -n 's/^floor 2 set up: \([0-9]*\) units, \([0-9]*\) floor objects.*/\1/p' "$work/setup.txt")
objects=$(sed -n 's/^floor 2 set up: \([0-9]*\) units, \([0-9]*\) floor objects.*/\2/p' "$work/setup.txt")
[ -n "$units" ] && [ "$units" -gt 1 ] || { echo "no units set up"; cat "$work/setup.txt"; exit 1; }
"$battletool" restore "$work/floor2.sav" > "$work/restored.txt" 2> /dev/null || { echo "restore failed"; exit 1; }
"$battletool" restore "$work/again.sav" > "$work/restored2.txt" 2> /dev/null
cmp -s "$work/restored.txt" "$work/restored2.txt" || { echo "the floor set up twice restores differently"; exit 1; }
[ "$(grep -c '^unit ' "$work/restored.txt")" = "$units" ] || { echo "units differ"; cat "$work/restored.txt"; exit 1; }
[ "$(grep -c '^floor 0x' "$work/restored.txt")" = "$objects" ] || { echo "objects differ"; cat "$work/restored.txt"; exit 1; }
grep -q '^next trap 0x' "$work/restored.txt" || { echo "no engine draws"; exit 1; }
grep -q '^floor [0-9]* x [0-9]* cells, serial ' "$work/restored.txt" || { echo "no floor"; exit 1; }
if "$battletool" restore "$battle" > /dev/null 2> "$work/err.txt"; then echo "a file without a saved battle accepted"; exit 1; fi
grep -q "no saved battle" "$work/err.txt" || { echo "no refusal line"; cat "$work/err.txt"; exit 1; }
