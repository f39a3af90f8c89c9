#!/usr/bin/env bash
# Builds the release preset's game and demo data (the program, the tools that make the data, the
# archive), then starts the game on them. Tests, fuzz replays and benchmarks are left to ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target brenmora2 demo_data
exec build/release/bin/brenmora2 "$@"
