#!/usr/bin/env bash
# Runs one libFuzzer target: scripts/fuzz.sh NAME SECONDS (NAME as in fuzz/<area>/NAME.cpp).
# New inputs collect in <build>/corpus/NAME, crashes in <build>/artifacts; copy the ones worth
# keeping into fuzz/corpus/NAME so that ctest replays them.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh NAME SECONDS}
seconds=${2:-60}
build=${FUZZ_BUILD_DIR:-build/fuzz}
scripts/install-deps.sh
cmake --preset fuzz -B "$build" > /dev/null
cmake --build "$build" --target "${name}_fuzz" -j"$(nproc)"
mkdir -p "$build/corpus/$name" "$build/artifacts"
exec "$build/bin/${name}_fuzz" -max_total_time="$seconds" -artifact_prefix="$build/artifacts/$name-" \
  "$build/corpus/$name" "fuzz/corpus/$name"
