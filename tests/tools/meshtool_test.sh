#!/usr/bin/env bash
# meshtool build, dump and convert: a built model lists its frames, meshes (with texture names),
# sets and events; a hand-written .x file (not meshtool's own) dumps too; its binary and
# compressed forms dump and convert back alike; a file the reader or the game's mesh checks
# refuse gives its line on stderr and a failing exit.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/model.json" <<'JSON'
{"ticks_per_second": 30,
 "base_transform": {"scale": [2, 2, 2], "rotation": [0, 90, 0], "translation": [0, 1, 0]},
 "materials": [{"name": "wood", "texture": "planks#floor.png"}],
 "frames": [{"name": "root", "children": [{"name": "arm", "translation": [1, 0, 0]}]},
            {"name": "body", "meshes": [{"name": "shape", "material_names": ["deck"],
              "parts": [{"shape": "box", "material": 0, "bone": "arm"}]}]}],
 "animation_sets": [{"name": "swing", "tracks": [{"frame": "arm", "axis": [0, 0, 1], "keys": [[0, 0], [30, 90]]}]}],
 "events": [{"set": "swing", "playback": 1, "events": [[10, 0, 1], [20, 1, 5]]}]}
JSON
"$bin/meshtool" build "$work/model.json" "$work/model.x"
"$bin/meshtool" dump "$work/model.x" >"$work/model.dump"
python3 - "$work/model.dump" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert [f["name"] for f in d["frames"]] == ["root", "body"], d["frames"]
assert d["frames"][0]["children"][0]["name"] == "arm"
mesh = d["meshes"][0]
assert (mesh["name"], mesh["frame"], mesh["vertices"], mesh["faces"]) == ("shape", "body", 24, 12), mesh
assert mesh["materials"] == [{"name": "wood", "texture": "planks#floor.png"}], mesh["materials"]
assert mesh["material_names"] == ["deck"]
assert d["animation_sets"] == [{"name": "swing", "animations": ["arm"]}], d["animation_sets"]
assert d["events"] == [{"set": "swing", "playback": 1, "events": [[10, 0, 1], [20, 1, 5]]}], d["events"]
PY

# A funnel of 3 stacks and 4 slices: 4 rings of 5 vertices, each quad on both sides; its vertex
# colour reaches every vertex.
cat >"$work/funnel.json" <<'JSON'
{"materials": [{"name": "wind"}],
 "frames": [{"name": "f", "meshes": [{"name": "cone", "parts": [{"shape": "funnel", "radius_bottom": 1,
   "radius_top": 3, "height": 4, "slices": 4, "stacks": 3, "vertex_colour": [1, 0.5, 0, 0.25]}]}]}]}
JSON
"$bin/meshtool" build "$work/funnel.json" "$work/funnel.x"
"$bin/meshtool" dump "$work/funnel.x" >"$work/funnel.dump"
python3 - "$work/funnel.dump" "$work/funnel.x" <<'PY'
import json, re, sys
mesh = json.load(open(sys.argv[1]))["meshes"][0]
assert (mesh["vertices"], mesh["faces"]) == (20, 48), mesh
text = open(sys.argv[2]).read()
colours = re.search(r"MeshVertexColors \{\s*(\d+);(.*?)\}", text, re.S)
assert colours and colours.group(1) == "20", text[:200]
assert colours.group(2).count("1.000000;0.500000;0.000000;0.250000;") == 20
PY

# Any text .x file, with its own templates.
cat >"$work/plain.x" <<'X'
xof 0303txt 0032
Material red { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }
Mesh tri { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; { red } } }
X
"$bin/meshtool" dump "$work/plain.x" | grep '"name": "tri"' >/dev/null

# A refused file: its line on stderr, exit 1.
printf 'xof 0303txt 0032\nFrame a {\n  Bogus { }\n}\n' >"$work/bad.x"
if "$bin/meshtool" dump "$work/bad.x" >/dev/null 2>"$work/err.txt"; then
    echo "a file with an unknown template was dumped" >&2
    exit 1
fi
grep -q "bad.x(3): error: unknown template 'Bogus'" "$work/err.txt"
# The game's mesh checks run too: a face naming vertex 99 of 3.
printf 'xof 0303txt 0032\nFrame f {\n Mesh tri { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,99;; }\n}\n' >"$work/face.x"
if "$bin/meshtool" dump "$work/face.x" >/dev/null 2>"$work/err.txt"; then
    echo "a face naming a missing vertex was dumped" >&2
    exit 1
fi
grep -q "face.x(3): error: invalid mesh data: face 0 uses index 99 of 3" "$work/err.txt"

# convert writes the binary and compressed forms (32- and 64-bit floats): each dumps as its text
# twin does, and converts back to the text that the text file converts to.
"$bin/meshtool" convert "$work/model.x" "$work/model.text.x"
for form in "--binary" "--binary --doubles" "--compressed" "--compressed --doubles"; do
    # shellcheck disable=SC2086
    "$bin/meshtool" convert $form "$work/model.x" "$work/model.form.x"
    "$bin/meshtool" dump "$work/model.form.x" | cmp - "$work/model.dump"
    "$bin/meshtool" convert "$work/model.form.x" "$work/model.back.x"
    cmp "$work/model.back.x" "$work/model.text.x"
done
"$bin/meshtool" convert --compressed "$work/model.x" "$work/model.bzip.x"
[ "$(head -c 16 "$work/model.bzip.x")" = "xof 0303bzip0032" ]
"$bin/meshtool" convert --binary --doubles "$work/model.x" "$work/model.bin.x"
[ "$(head -c 16 "$work/model.bin.x")" = "xof 0303bin 0064" ]
# A binary file cut short: its byte offset and reason on stderr, exit 1.
head -c 200 "$work/model.bin.x" >"$work/cut.x"
if "$bin/meshtool" dump "$work/cut.x" >/dev/null 2>"$work/err.txt"; then
    echo "a cut binary file was dumped" >&2
    exit 1
fi
grep -q "cut.x(byte [0-9]*): error: .* runs past the end of the file" "$work/err.txt"

# A source error names the source.
echo '{"frames": [{"name": "a", "meshes": [{"name": "m", "parts": [{"shape": "cone"}]}]}]}' >"$work/bad.json"
if "$bin/meshtool" build "$work/bad.json" "$work/bad_out.x" 2>"$work/err.txt"; then
    echo "an unknown shape was built" >&2
    exit 1
fi
grep -q "unknown shape 'cone'" "$work/err.txt"

# A cell kit: every wall shape but the floor's 05, each the block with its faces turned toward
# the floor beside it and its corner toward the floor diagonal to it. Marker boxes show where
# each piece went: the face's at the south edge (-z), the corner's at the south-east.
cat >"$work/kit.json" <<'JSON'
{"name": "rock", "materials": [{"name": "stone"}],
 "block": [{"shape": "box", "size": [0.2, 0.2, 0.2]}],
 "face": [{"shape": "box", "centre": [0, 0, -2], "size": [0.2, 0.2, 0.2]}],
 "corner": [{"shape": "box", "centre": [2, 0, -2], "size": [0.2, 0.2, 0.2]}]}
JSON
mkdir "$work/kit"
"$bin/meshtool" kit "$work/kit.json" "$work/kit"
python3 - "$work/kit" <<'PY'
import os, re, sys
folder = sys.argv[1]
shapes = ["01", "02", "03", "04", "06", "07", "08", "09", "10", "11", "12", "13", "14"]
assert sorted(os.listdir(folder)) == ["rock_%sa.x" % s for s in shapes], os.listdir(folder)
# Where the markers lie (x, z), to the nearest unit, besides the block at the centre.
expected = {"01": {(2, -2)}, "02": {(0, -2)}, "03": {(-2, -2)}, "04": {(2, 0)}, "06": {(-2, 0)},
            "07": {(2, 2)}, "08": {(0, 2)}, "09": {(-2, 2)}, "10": {(0, -2), (2, 0)},
            "11": {(0, -2), (-2, 0)}, "12": {(0, 2), (2, 0)}, "13": {(0, 2), (-2, 0)}, "14": set()}
for shape, markers in expected.items():
    text = open(os.path.join(folder, "rock_%sa.x" % shape)).read()
    count = int(re.search(r"Mesh rock \{\s*(\d+);", text).group(1))
    mesh = text.split("Mesh rock {")[1].split("MeshNormals")[0]
    points = re.findall(r"(-?\d+\.\d+);(-?\d+\.\d+);(-?\d+\.\d+);", mesh)[:count]
    centres = {(round(float(x)), round(float(z))) for x, _, z in points}
    assert centres == markers | {(0, 0)}, (shape, centres)
PY
# A kit without its face pieces is refused with the reason.
echo '{"name": "rock", "materials": [{"name": "stone"}], "block": [{"shape": "box"}], "corner": [{"shape": "box"}]}' >"$work/bad_kit.json"
if "$bin/meshtool" kit "$work/bad_kit.json" "$work/kit" 2>"$work/err.txt"; then
    echo "a kit without faces was built" >&2
    exit 1
fi
grep -q "the kit needs 'face', a list of parts" "$work/err.txt"
