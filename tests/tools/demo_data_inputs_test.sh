#!/usr/bin/env bash
# The demo data depends on what decides its content (its sources, the tools' own code and the
# format code they write with), not on the tool binaries: touching an unrelated base/ file
# relinks the tools but must not make the build regenerate and repack the demo.
set -euo pipefail
build="$1/.."
[[ -f "$build/build.ninja" ]] || { echo "not a Ninja build: nothing to check"; exit 0; }

outputs=(bin/data.pak $(ninja -C "$build" -t targets all | sed -n 's|^\(demo/stage/[^:]*\): CUSTOM_COMMAND$|\1|p'))
[[ ${#outputs[@]} -gt 5 ]] || { echo "no demo outputs found"; exit 1; }

# Explicit and implicit inputs of every output as "OUTPUT<TAB>INPUT" lines (order-only ones,
# "||", only order), from one query: each ninja start reads the whole build file.
table=$(mktemp)
trap 'rm -f "$table"' EXIT
ninja -C "$build" -t query "${outputs[@]}" | awk '
  /^[^ ]/ { target = substr($0, 1, length($0) - 1); listing = 0; next }
  /^  input:/ { listing = 1; next }
  /^  outputs:/ { listing = 0; next }
  listing && !/\|\|/ { sub(/^ +(\| )?/, ""); print target "\t" $0 }' >"$table"
inputs() { awk -F '\t' -v target="$1" '$1 == target { print $2 }' "$table"; }
# grep reads the whole list: with -q it would stop at the first match, and the listing's broken
# pipe would fail the pipeline under pipefail.
has_input() { inputs "$1" | grep "$2" >/dev/null; }

status=0
awk -F '\t' '
  $2 ~ /(bin\/(datatool|paktool|cursorsheet)|\.a)$/ { print $1 ": depends on a tool binary or library: " $2; bad = 1 }
  $2 ~ /\/base\/(debug_log|file)\.cpp$/ { print $1 ": depends on base/ code that does not decide its content: " $2; bad = 1 }
  END { exit bad }' "$table" || status=1
has_input bin/data.pak '/base/archive_index.cpp$' || { echo "data.pak: the archive format is not an input"; status=1; }
has_input demo/stage/data/btActor.dat '/tools/datatool/record_codec.cpp$' ||
  { echo "btActor.dat: the table writer is not an input"; status=1; }
# ./run.sh builds the game and demo_data only: the language record beside the program is part of it.
ninja -C "$build" -t inputs demo_data | grep -x 'demo/demo_localize' >/dev/null ||
  { echo "demo_data: the language record beside the program is not built with it"; status=1; }
exit $status
