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
