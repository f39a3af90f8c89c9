#!/usr/bin/env bash
# The demo data depends on what decides its content (its sources, the tools' own code and the
# format code they write with), not on the tool binaries: touching an unrelated base/ file
# relinks the tools but must not make the build regenerate and repack the demo.
set -euo pipefail
build="$1/.."
[[ -f "$build/build.ninja" ]] || { echo "not a Ninja build: nothing to check"; exit 0; }

# Explicit and implicit inputs of one build output (order-only ones, "||", only order).
inputs() { ninja -C "$build" -t query "$1" | sed -n '/^  input:/,/^  outputs:/p' | grep -v '^  [io]' | grep -v '||' || true; }

outputs=(bin/data.pak $(ninja -C "$build" -t targets all | sed -n 's|^\(demo/stage/[^:]*\): CUSTOM_COMMAND$|\1|p'))
[[ ${#outputs[@]} -gt 5 ]] || { echo "no demo outputs found"; exit 1; }
status=0
for output in "${outputs[@]}"; do
  if inputs "$output" | grep -E '(bin/(datatool|paktool|cursorsheet)|\.a)$'; then
    echo "$output: depends on a tool binary or library (above)"; status=1
  fi
  if inputs "$output" | grep -E '/base/(debug_log|file)\.cpp$'; then
    echo "$output: depends on base/ code that does not decide its content"; status=1
  fi
done
inputs bin/data.pak | grep -q '/base/archive_index.cpp$' || { echo "data.pak: the archive format is not an input"; status=1; }
inputs demo/stage/data/btActor.dat | grep -q '/tools/datatool/record_codec.cpp$' ||
  { echo "btActor.dat: the table writer is not an input"; status=1; }
exit $status
