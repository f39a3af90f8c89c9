#!/usr/bin/env bash
# scripts/ci-cost.sh on a small project of its own: the CPU a test spends is counted under the
# tests and not the build, the machine's load is given, a failing test or build fails the script
# with its summary printed, and a folder that is not a build folder is refused.
# Usage: ci_cost_test.sh BIN_DIR (unused: the project is made here)
set -euo pipefail
script="$(cd "$(dirname "$0")/../../scripts" && pwd)/ci-cost.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "ci_cost_test: $*" >&2; exit 1; }

mkdir "$work/src"
cat > "$work/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(cost_probe CXX)
enable_testing()
add_executable(spin spin.cpp)
add_test(NAME spin COMMAND spin)
EOF
# About a second and a half of CPU: clearly over the summary's 0.0 minutes.
cat > "$work/src/spin.cpp" <<'EOF'
#include <chrono>
int main()
{
    const auto start = std::chrono::steady_clock::now();
    volatile unsigned long sum = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) sum = sum + 1;
    return 0;
}
EOF
cmake -S "$work/src" -B "$work/build" -G Ninja >/dev/null

JOBS=1 "$script" --clean "$work/build" > "$work/out" 2>&1 || fail "a passing project failed: $(tail -5 "$work/out")"
grep -Eq '^build: [0-9.]+ CPU-minutes \([0-9.]+ user, [0-9.]+ system\), [0-9.]+ minutes wall$' "$work/out" ||
    fail "no build line in: $(tail -3 "$work/out")"
tests_line=$(grep -E '^tests: ' "$work/out") || fail "no tests line in: $(tail -3 "$work/out")"
cpu=$(sed -E 's/^tests: ([0-9.]+) CPU-minutes.*/\1/' <<<"$tests_line")
awk -v cpu="$cpu" 'BEGIN { exit !(cpu >= 0.01) }' || fail "the spinning test's CPU is not counted: $tests_line"
grep -Eq '^load: [0-9.]+ at the start, [0-9.]+ at the end \(1-minute average, [0-9]+ cores\)$' "$work/out" ||
    fail "no load line in: $(tail -3 "$work/out")"

sed -i 's/return 0;/return 3;/' "$work/src/spin.cpp"
if JOBS=1 "$script" "$work/build" > "$work/out" 2>&1; then fail "a failing test passed"; fi
grep -q '^tests: ' "$work/out" || fail "a failing test left no summary"

echo 'int main( {' > "$work/src/spin.cpp"
if JOBS=1 "$script" "$work/build" > "$work/out" 2>&1; then fail "a broken build passed"; fi
grep -q '^build: ' "$work/out" || fail "a broken build left no summary"
if grep -q '^tests: ' "$work/out"; then fail "tests ran after a broken build"; fi

if "$script" "$work/nothing" > "$work/out" 2>&1; then fail "a folder without a build was taken"; fi
grep -q 'not a configured build folder' "$work/out" || fail "no reason given: $(cat "$work/out")"
