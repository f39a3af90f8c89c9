#!/usr/bin/env bash
# The frame picture program as the demo build runs it: seven PNGs of the sizes the menus split into
# halves and thirds, and a clear refusal of an unknown piece.
# Usage: framesheet_test.sh BIN_DIR
set -euo pipefail
bin=${1:?usage: framesheet_test.sh BIN_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "framesheet_test: $*" >&2; exit 1; }

sizes=(" 0 0 0 32 0 0 0 32" " 0 0 0 32 0 0 0 32" " 0 0 0 32 0 0 0 32" " 0 0 0 32 0 0 0 32" " 0 0 0 48 0 0 0 16" " 0 0 0 32 0 0 0 16" " 0 0 0 32 0 0 0 32")
for piece in 0 1 2 3 4 5 6; do
  "$bin/framesheet" "$piece" "$work/frame$piece.png"
  [[ $(head -c 8 "$work/frame$piece.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "frame$piece.png is not a PNG"
  [[ $(od -An -tu1 -j16 -N8 "$work/frame$piece.png" | tr -s ' ') == "${sizes[$piece]}" ]] || fail "frame$piece.png has the wrong size"
done

if "$bin/framesheet" 7 "$work/bad.png" 2>"$work/err"; then fail "piece 7 was accepted"; fi
[[ ! -e "$work/bad.png" ]] || fail "a refused piece left a file"
grep -q "usage" "$work/err" || fail "the refusal does not say how to call the program"
