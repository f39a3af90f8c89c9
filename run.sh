#!/usr/bin/env bash
# Builds the release preset and the demo data, then starts the game on them.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/bin/brenmora2 "$@"
