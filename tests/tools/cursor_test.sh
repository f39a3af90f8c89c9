#!/usr/bin/env bash
# The cursor table and sheet programs as the demo build runs them: the demo source round trip,
# a sheet per picture record, and clear refusals with a failed exit and no output file.
# Usage: cursor_test.sh BIN_DIR
set -euo pipefail
bin=${1:?usage: cursor_test.sh BIN_DIR}
datatool="$bin/datatool"
sheet="$bin/cursorsheet"
source="$(cd "$(dirname "$0")/../../demo/cursor" && pwd)/mainCursor.json"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "cursor_test: $*" >&2; exit 1; }

# Source -> table -> source -> the same table.
"$datatool" cursor-build "$source" "$work/mainCursor.dat"
(( $(stat -c %s "$work/mainCursor.dat") % 360 == 0 )) || fail "the table is not made of 360-byte records"
"$datatool" cursor-dump "$work/mainCursor.dat" > "$work/dump.json"
"$datatool" cursor-build "$work/dump.json" "$work/again.dat"
cmp -s "$work/mainCursor.dat" "$work/again.dat" || fail "the dump does not build the same table"

# A PNG of the size its record asks for: 3 modes of 32 pixels, 4 frames.
"$sheet" "$work/mainCursor.dat" cursor "$work/cursor.png"
[[ $(head -c 8 "$work/cursor.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "cursor.png is not a PNG"
[[ $(od -An -tu1 -j16 -N8 "$work/cursor.png" | tr -s ' ') == " 0 0 0 96 0 0 0 128" ]] || fail "cursor.png has the wrong size"

# Names are matched as the game reads them, in UTF-16.
echo '{"records": [{"image": "*"}, {"image": "矢印", "cell_width": 16, "cell_height": 16, "hot_spots": [{}, {"x": 1, "y": 1}], "animations": [{"frames": 1}, {"frames": 1}]}]}' > "$work/wide.json"
"$datatool" cursor-build "$work/wide.json" "$work/wide.dat"
"$sheet" "$work/wide.dat" 矢印 "$work/wide.png" || fail "a sheet named in Japanese was not drawn"

expect_failure() {
  local pattern=$1 output=$2; shift 2
  if "$@" > "$work/out.txt" 2> "$work/err.txt"; then fail "accepted: $*"; fi
  grep -q -- "$pattern" "$work/err.txt" || fail "unexpected message for $*: $(cat "$work/err.txt")"
  [[ ! -e $output ]] || fail "an output was left by: $*"
}
echo '{"records": [{"image": "a", "cell_width": 8, "cell_height": 8, "hot_spots": [{"x": 9}], "animations": [{"frames": 1}]}]}' > "$work/hot.json"
expect_failure 'hot.json: error: cursor record 0: mode 0: the hot spot (9, 0) lies outside the 8 x 8 cell' "$work/x.dat" \
  "$datatool" cursor-build "$work/hot.json" "$work/x.dat"
echo '{"records": [' > "$work/broken.json"
expect_failure 'broken.json: error:' "$work/x.dat" "$datatool" cursor-build "$work/broken.json" "$work/x.dat"
head -c 700 "$work/mainCursor.dat" > "$work/cut.dat"
expect_failure '700 bytes is not a whole number of 360-byte records' "$work/none" "$datatool" cursor-dump "$work/cut.dat"
expect_failure 'not a cursor table: 700 bytes' "$work/x.png" "$sheet" "$work/cut.dat" cursor "$work/x.png"
expect_failure 'no record names the picture "pointer"' "$work/x.png" "$sheet" "$work/mainCursor.dat" pointer "$work/x.png"
expect_failure 'usage: cursorsheet' "$work/x.png" "$sheet" "$work/mainCursor.dat" cursor
echo "cursor_test: ok"
