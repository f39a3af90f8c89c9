#!/usr/bin/env bash
# datatool round trip over the demo tables, and its refusals of bad sources and files.
# Usage: datatool_test.sh BIN_DIR
set -euo pipefail
bin=${1:?usage: datatool_test.sh BIN_DIR}
tool="$bin/datatool"
tables="$(cd "$(dirname "$0")/../../demo/tables" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "datatool_test: $*" >&2; exit 1; }

# Every table: source -> file -> readable text -> source again -> the same bytes. The tables
# run side by side; each leaves a mark when its round trip fails.
round_trip() {
  local source=$1 name
  name=$(basename "$source" .json)
  case $name in
    # The title's source makes several files of other kinds; tools_tests runs its round trips.
    title) return ;;
    btConfig|btMotion|btParam|btPuppet|btRange)
      "$tool" value-build "$source" "$work/$name.dat" &&
      "$tool" value-dump "$work/$name.dat" > "$work/$name.dump.json" &&
      "$tool" value-build "$work/$name.dump.json" "$work/$name.again.dat"
      ;;
    *)
      "$tool" fld-build "$source" "$work/$name.dat" &&
      "$tool" fld-dump "$work/$name.dat" > "$work/$name.lines" &&
      [[ -s "$work/$name.lines" ]] &&
      { echo "{\"table\": \"$name\", \"records\": ["; paste -sd, "$work/$name.lines"; echo "]}"; } > "$work/$name.dump.json" &&
      "$tool" fld-build "$work/$name.dump.json" "$work/$name.again.dat"
      ;;
  esac && cmp -s "$work/$name.dat" "$work/$name.again.dat" || touch "$work/$name.failed"
}
for source in "$tables"/*.json; do
  round_trip "$source" &
  while (( $(jobs -r | wc -l) >= 8 )); do wait -n; done
done
wait
for mark in "$work"/*.failed; do
  [[ -e $mark ]] && fail "$(basename "$mark" .failed): the round trip failed"
done

# Record lines name the layout's fields.
grep -q '"race_id":"0x21000060"' "$work/btUnit.lines" || fail "btUnit: field names or values missing"
grep -q '"rank":1,' "$work/btPassive.lines" || fail "btPassive: field names or values missing"
grep -q '"name":"Me0001"' "$work/btVoice.lines" || fail "btVoice: wide names not shown"
grep -q '"\$uint": 844254786' "$work/btConfig.dump.json" || fail "btConfig: unsigned markers not shown"
grep -q '"origin_x":"nan"' "$work/btImage.lines" || fail "btImage: unset reals not shown as \"nan\""
grep -q '"code":-1,"image_id":65537' "$work/btChCode.lines" || fail "btChCode: kerning entries not shown"

# Puppet definitions as the game reads them: groups, points, trails, faces, motions, events.
"$tool" puppet-dump "$work/btPuppet.dat" > "$work/btPuppet.lines"
for line in 'group M' 'definition "ENEMY\\WALKER" (model flag 1, sprite flag 0)' 'definition "UNIT\\CH001" (model flag 0, sprite flag 1)' \
            'trail between points 3 and 4, texture "battle\\trail01", mode 0' 'faces on material "eyes"' \
            'motion "ATTACK": [flags 10 count 1 name "attack"]' 'at 0.0: sound "se001" volume 1.0' \
            'trail on the main part lifetime 0.6 colour 0xe5ffe0c0'; do
  grep -qF -- "$line" "$work/btPuppet.lines" || fail "btPuppet: \"$line\" missing from the dump"
done
printf '\x15\x05' > "$work/not_puppets.dat"
"$tool" puppet-dump "$work/not_puppets.dat" | grep 'no puppet definitions' >/dev/null || fail "puppet-dump: an empty set not said"

# The motion table as the game reads it: records by id and sub-id, parts in their schedules at
# the times the game resolves.
"$tool" motion-dump "$work/btMotion.dat" > "$work/btMotion.lines"
for line in 'motion 0x23000001 sub 0: name "ATTACK", lead 0, end at a1000 + 0.3' \
            '  always at start + 0.0: step (1) [0, null, 0.1, null, 0.25, 1, 0.45]' \
            '  always at a400 + 0.1: se (3) [sb022, 1, false]' \
            '  always at a400 + 0.0: hitmark (4) [52]' \
            'motion 0x23000002 sub 0: name "ATTACK", lead 1, end at a1000 + 0.5' \
            '  struck hard at a400 + 0.0: blow (16) [0.15, false, false] flags 0x10000' \
            '  none marked at a400 + 0.0: hitmark (4) [50] flags 0x20000' \
            'motion 0x23000003 sub 0: name "THROW"' 'motion 0x23000008 sub 0: name "THROW"' \
            '  always at a400 + 0.0: warp (12) [1]' '  always at a1000 + 0.0: warp (12) [2]' \
            '  always at start + 0.0: dark (24) [0.6, 1.2]' '  always at start + 0.0: valets_flash (19) []'; do
  grep -qF -- "$line" "$work/btMotion.lines" || fail "btMotion: \"$line\" missing from the dump"
done

# The range table as the game derives it: each (id, volume) with its eight direction lists, the
# odd ones of a mirrored range flipped, an alias without the user's own cell.
"$tool" range-dump "$work/btRange.dat" > "$work/btRange.lines"
for line in 'range 0x220000F1 volume 1: flags 0x0, directional' '  5: (-1, 1)' \
            'range 0x220000F1 volume 2: flags 0x0, directional' '  2: (2, 0) (2, 1)' \
            'range 0x22000104 volume 1: flags 0x20200, directional' '  5: (-2, 1) (-1, 1) (-2, 2) (-1, 2)' \
            'range 0x22000105 volume 1: flags 0x0' '  0: (-1, -1) (0, -1) (1, -1) (-1, 0) (1, 0) (-1, 1) (0, 1) (1, 1)' \
            'range 0x22000105 volume 2: flags 0x2'; do
  grep -qF -- "$line" "$work/btRange.lines" || fail "btRange: \"$line\" missing from the dump"
done

# The frame definition: sixteen named 32-bit values.
"$tool" frame-build "$tables/../frame/mainFrame.json" "$work/mainFrame.dat"
[[ $(stat -c %s "$work/mainFrame.dat") == 64 ]] || fail "mainFrame.dat is not 64 bytes"

# Bad sources and files: a clear message and a failed exit, no output file.
expect_failure() {
  local pattern=$1; shift
  if "$@" > "$work/out.txt" 2> "$work/err.txt"; then fail "accepted: $*"; fi
  grep -q -- "$pattern" "$work/err.txt" || fail "unexpected message for $*: $(cat "$work/err.txt")"
}
echo '{"table": "btUnit", "records": [{"id": 1, "colour": 3}]}' > "$work/unknown_field.json"
expect_failure 'unknown field "colour"' "$tool" fld-build "$work/unknown_field.json" "$work/x.dat"
echo '{"table": "btUnit", "records": [{"type": 4294967296}]}' > "$work/range.json"
expect_failure '"type" takes an integer' "$tool" fld-build "$work/range.json" "$work/x.dat"
echo '{"table": "btNothing", "records": []}' > "$work/table.json"
expect_failure 'unknown table "btNothing"' "$tool" fld-build "$work/table.json" "$work/x.dat"
echo '{"table": "btField", "records": [{"name": "seventeen chars!!"}]}' > "$work/text.json"
expect_failure 'holds at most 16 bytes' "$tool" fld-build "$work/text.json" "$work/x.dat"
echo '[1, {"$uint": -3}]' > "$work/uint.json"
expect_failure '"\$uint" takes an unsigned integer' "$tool" value-build "$work/uint.json" "$work/x.dat"
echo '{"table": "btImage", "records": [{"origin_x": "none"}]}' > "$work/real.json"
expect_failure '"origin_x" takes a number or "nan"' "$tool" fld-build "$work/real.json" "$work/x.dat"
echo '{"corner": 16}' > "$work/frame.json"
expect_failure 'unknown frame value "corner"' "$tool" frame-build "$work/frame.json" "$work/x.dat"
echo '[1, 2' > "$work/broken.json"
expect_failure 'error' "$tool" value-build "$work/broken.json" "$work/x.dat"
[[ ! -e "$work/x.dat" ]] || fail "an output was written for a bad source"
head -c 40 "$work/btUnit.dat" > "$work/btUnit.dat.cut"
expect_failure 'not a valid FLD table of btUnit' "$tool" fld-dump "$work/btUnit.dat.cut" btUnit
printf '\x15\x05' > "$work/scalar.dat"
expect_failure 'not a motion table' "$tool" motion-dump "$work/scalar.dat"
expect_failure 'not a range table' "$tool" range-dump "$work/scalar.dat"
expect_failure 'not a tagged-value document' "$tool" value-dump "$work/scalar.dat"
echo "datatool_test: ok"
