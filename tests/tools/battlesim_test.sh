#!/usr/bin/env bash
# battlesim over the built demo: the duel scenario plays its 50 commands and ends with a hash of
# every store section and of the battle's objects. A refused scenario, a missing file and bad
# arguments end with a message and a non-zero exit code, and print no dump.
set -euo pipefail
battlesim="$1/battlesim"
duel="$(dirname "$0")/../battle/turn_driver/scenarios/duel.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$battlesim" run "$duel" > "$work/out.txt" 2> "$work/err.txt" || { echo "run failed"; cat "$work/err.txt"; exit 1; }
expect() { grep -q -- "$1" "$work/out.txt" || { echo "missing: $1"; exit 1; }; }
expect '^command 0 step dir 2 orders '
expect '^command 49 wait orders '
expect '^section dungeon [0-9]* [0-9a-f]\{16\}$'
expect '^section battle-objects [0-9]* [0-9a-f]\{16\}$'

echo '{"seeds": {"battle": 1, "store": 1}, "floor": {"width": 4, "height": 4}, "units": [], "commands": [], "extra": 1}' > "$work/bad.json"
if "$battlesim" run "$work/bad.json" > "$work/out.txt" 2> "$work/err.txt"; then echo "bad scenario accepted"; exit 1; fi
grep -q 'error: .*bad.json: scenario: unknown key "extra"' "$work/err.txt" || { echo "no error line"; cat "$work/err.txt"; exit 1; }
[ ! -s "$work/out.txt" ] || { echo "a refused scenario printed a dump"; exit 1; }
if "$battlesim" run "$work/none.json" > /dev/null 2> "$work/err.txt"; then echo "missing file accepted"; exit 1; fi
grep -q "none.json: cannot be read" "$work/err.txt" || { echo "no error line"; exit 1; }
if "$battlesim" run > /dev/null 2> "$work/err.txt"; then echo "missing file name accepted"; exit 1; fi
grep -q usage "$work/err.txt" || { echo "no usage line"; exit 1; }
