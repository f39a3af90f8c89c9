#!/usr/bin/env bash
# rigtool dump and check on the sample models of the mold3 fuzz corpus: both byte orders print the
# same document, a refused file gives the Core's reason (naming the file) and a failing exit, the
# dump is JSON even for values that are not numbers, and check reads a character folder back.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
corpus="$here/../../fuzz/corpus"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bin/rigtool" dump "$corpus/mold3/sample_v4_little.mold3" ParamAngleX=15 >"$work/little.json" 2>/dev/null
"$bin/rigtool" dump "$corpus/mold3/sample_v4_big.mold3" ParamAngleX=15 >"$work/big.json" 2>/dev/null
cmp "$work/little.json" "$work/big.json"
grep -q '"version": 4' "$work/little.json"
grep -q '{"id": "MeshB", "vertices": 3, "indices": 3, "bounds": \[0.5, 0.5, 1.5, 1.5\]}' "$work/little.json"

# Version 5 is refused with the Core's line.
cp "$corpus/mold3/sample_v2_little.mold3" "$work/v5.mold3"
printf '\x05' | dd of="$work/v5.mold3" bs=1 seek=4 conv=notrunc status=none
if "$bin/rigtool" dump "$work/v5.mold3" >/dev/null 2>"$work/err.txt"; then
    echo "a version-5 file was dumped" >&2
    exit 1
fi
grep -q 'The Core unsupport later than mold3 ver:\[4\]. This mold3 ver is \[5\].' "$work/err.txt"

# A NaN keyform is refused with the Core's line naming the file, and nothing is printed.
if "$bin/rigtool" dump "$corpus/mold3/nan_draw_order.mold3" >"$work/nan.json" 2>"$work/err.txt"; then
    echo "a NaN keyform was dumped" >&2
    exit 1
fi
grep -q 'nan_draw_order.mold3: \[FCT\] \[E\]fctHasMoldConsistency: Element 1 of table entry 69 is not a finite number.' \
    "$work/err.txt"
if grep -qi nan "$work/nan.json"; then
    echo "the dump printed nan" >&2
    exit 1
fi

# Values that are not numbers print as null: the dump stays JSON.
printf '{"Meta": {"Duration": 1, "Fps": 30, "CurveCount": 1, "TotalSegmentCount": 1, "TotalPointCount": 2}, "Curves": [{"Target": "Parameter", "Id": "P", "Segments": [0, 1e39, 0, 1, 1e39]}]}' \
    >"$work/huge.rigmotion.json"
"$bin/rigtool" dump "$work/huge.rigmotion.json" 0.5 >"$work/huge.json" 2>/dev/null
python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$work/huge.json"
if grep -qiE 'nan|inf' "$work/huge.json"; then
    echo "the motion dump printed a value that is not a number" >&2
    exit 1
fi

mkdir "$work/guide"
cp "$corpus/mold3/sample_v3_big.mold3" "$work/guide/guide.mold3"
cp "$corpus/facet_json/motion.json" "$work/guide/idle.rigmotion.json"
cp "$corpus/facet_json/pose.json" "$work/guide/guide.rigpose.json"
cp "$corpus/facet_json/physics.json" "$work/guide/guide.rigphysics.json"
"$bin/rigtool" check "$work/guide"
printf '{"Meta": {"CurveCount": 1, "TotalSegmentCount": 0, "TotalPointCount": 1}, "Curves": [{"Segments": [0, 0, 0, 1, 1]}]}' \
    >"$work/guide/broken.rigmotion.json"
if "$bin/rigtool" check "$work/guide" 2>/dev/null; then
    echo "a motion beyond its tables was accepted" >&2
    exit 1
fi

# build: the demo guide in every version and byte order is checked and dumps alike.
guide="$here/../../demo/model/guide.rig.json"
for version in 1 2 3 4; do
    for order in "" --big-endian; do
        out="$work/built$version$order"
        "$bin/rigtool" build "$guide" "$out" --version "$version" $order
        "$bin/rigtool" check "$out" 2>/dev/null
        "$bin/rigtool" dump "$out/guide.mold3" ParamAngleZ=15 ParamArmRaise=1 2>/dev/null | grep -v '"version"' >"$out.json"
    done
done
for dumped in "$work"/built*.json; do
    cmp "$work/built1.json" "$dumped"
done
grep -q '{"id": "LanternGlow", "vertices": 17' "$work/built4.json"

# A broken source names the fault and fails; a version the Core does not read is a usage error.
printf '{"name": "broken", "canvas": {"width": 64, "height": 64}, "meshes": [{"id": "M", "rect": [0, 0, 8, 8], "parent": "W"}]}' \
    >"$work/broken.rig.json"
if "$bin/rigtool" build "$work/broken.rig.json" "$work/broken" 2>"$work/err.txt"; then
    echo "a broken source was built" >&2
    exit 1
fi
grep -q 'broken.rig.json: error: mesh "M": parent "W" is not declared before it' "$work/err.txt"
[[ ! -e "$work/broken" ]]
status=0
"$bin/rigtool" build "$guide" "$work/v5" --version 5 2>/dev/null || status=$?
[[ $status -eq 2 ]]

# dump of a motion: its curves sampled over time and its events.
"$bin/rigtool" dump "$work/built4/motions/idle_01.rigmotion.json" 0.5 >"$work/motion.json" 2>/dev/null
grep -q '{"target": "Parameter", "id": "ParamArmRaise", "values": \[\[0, 0\], \[0.5, 0.625\], \[1, 1\],' "$work/motion.json"
grep -q '{"time": 1, "value": "lantern_raised"}' "$work/motion.json"
if "$bin/rigtool" dump "$work/guide/broken.rigmotion.json" 2>/dev/null; then
    echo "a refused motion was dumped" >&2
    exit 1
fi
