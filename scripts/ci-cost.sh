#!/usr/bin/env bash
# What CI spends on a configured build folder, in two parts: building every target, then running
# every test. Each part prints the CPU-minutes of all the processes it ran (user and system) and
# its wall time, so a change to the build or the tests can be measured on its own; a last line
# gives the machine's load, as figures taken on shared cores mean little without it.
#   scripts/ci-cost.sh [--clean] [BUILD_DIR]      BUILD_DIR defaults to build/ci
# --clean throws away what the folder has built first, so the build is measured from nothing;
# CCACHE_DISABLE=1 keeps the compiler cache out of it. JOBS sets the parallel jobs (default: the
# processor count). The exit status is the build's, else the tests'.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

clean=0
if [ "${1:-}" = "--clean" ]; then
    clean=1
    shift
fi
dir=${1:-build/ci}
jobs=${JOBS:-$(nproc)}
if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "ci-cost: $dir is not a configured build folder (cmake --preset ci makes build/ci)" >&2
    exit 2
fi
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "ci-cost: JOBS must be a positive number, not '$jobs'" >&2
    exit 2
fi

# User and system CPU seconds of every process this shell has waited for so far (its
# children and, through them, their own). `times` runs in this shell itself: in a subshell it
# would count only the subshell's children.
times_file=$(mktemp) || exit 2
trap 'rm -f "$times_file" "$times_file".*' EXIT
children_cpu() {
    times >"$times_file"
    awk 'NR == 2 {
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.3f %.3f\n", u[1] * 60 + u[2], s[1] * 60 + s[2]
    }' "$times_file"
}

# Runs the command and prints "NAME: C CPU-minutes (U user, S system), W minutes wall".
measure() {
    local name=$1
    shift
    local before after start end status
    children_cpu >"$times_file.before"
    before=$(<"$times_file.before")
    start=$(date +%s.%N)
    "$@"
    status=$?
    end=$(date +%s.%N)
    children_cpu >"$times_file.after"
    after=$(<"$times_file.after")
    summary+=$(awk -v name="$name" -v b="$before" -v a="$after" -v t0="$start" -v t1="$end" 'BEGIN {
        split(b, x, " "); split(a, y, " ")
        usr = (y[1] - x[1]) / 60; sys = (y[2] - x[2]) / 60
        printf "%s: %.2f CPU-minutes (%.2f user, %.2f system), %.1f minutes wall\n",
               name, usr + sys, usr, sys, (t1 - t0) / 60
    }')$'\n'
    return "$status"
}

# The 1-minute load average now.
load_now() { cut -d' ' -f1 /proc/loadavg; }

summary=""
load_start=$(load_now)
if [ "$clean" = 1 ]; then
    cmake --build "$dir" --target clean >/dev/null || exit 2
fi
measure build cmake --build "$dir" -j"$jobs"
build_status=$?
test_status=0
if [ "$build_status" = 0 ]; then
    measure tests ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 600
    test_status=$?
fi
summary+="load: $load_start at the start, $(load_now) at the end (1-minute average, $(nproc) cores)"$'\n'
printf '\n%s' "$summary"
[ "$build_status" != 0 ] && exit "$build_status"
exit "$test_status"
