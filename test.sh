#!/usr/bin/env bash
# Builds the ci preset (AddressSanitizer, UBSan, warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$(nproc)"
ctest --preset ci -j"$(nproc)"
