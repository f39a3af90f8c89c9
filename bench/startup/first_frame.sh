#!/usr/bin/env bash
# Start to the first presented frame of the game: wall time from the program's start to its first
# buffer swap, and the CPU time the process (all its threads) used by then. Each repetition runs
# two starts, interleaved so that the machine's load shifts both alike: a first start in a new
# home (no settings, no log, no saves) and a later start in a home kept from the earlier runs.
# The game ends after its first frame. Prints each run, then the medians and the load average.
#   bench/startup/first_frame.sh [BUILD_DIR] [REPETITIONS]    defaults: build/release 9
# Needs a display: tests/virtual_display.sh 1280x1024x24 bench/startup/first_frame.sh
# (LIBGL_ALWAYS_SOFTWARE=1 for the software renderer the other graphics figures use).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
repetitions=${2:-9}
game=$build/bin/brenmora2
if [ ! -x "$game" ] || [ ! -f "$build/bin/data.pak" ]; then
    echo "first_frame: no game or data in $build (build the brenmora2 and demo_data targets)" >&2
    exit 2
fi
if ! [[ "$repetitions" =~ ^[1-9][0-9]*$ ]]; then
    echo "first_frame: REPETITIONS must be a positive number, not '$repetitions'" >&2
    exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "first_frame: no display (run it under tests/virtual_display.sh)" >&2
    exit 2
fi

work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
shim=$work/first_present.so
cc -O2 -shared -fPIC -o "$shim" "$root/bench/startup/first_present.c" -ldl || exit 2
mkdir -p "$work/kept"

# Runs the game once in the home given; appends "WALL_MS CPU_MS" to the results file given.
start_once() {
    local home=$1 results=$2
    local marks=$work/marks started
    rm -f "$marks"
    env XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        ROTHMEL_TEST_LAUNCHER=start ROTHMEL_TEST_BOX_ANSWERS= ROTHMEL_TEST_QUIT_AFTER_FRAMES=1 \
        SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null FIRST_PRESENT_OUT="$marks" LD_PRELOAD="$shim" \
        bash -c 'date +%s%N >"$1"; exec "$2"' start "$work/started" "$game" >"$work/output" 2>&1
    local status=$?
    if [ ! -s "$marks" ]; then
        echo "first_frame: the game ended ($status) without presenting a frame:" >&2
        tail -5 "$work/output" >&2
        return 1
    fi
    started=$(<"$work/started")
    read -r wall cpu <"$marks"
    awk -v s="$started" -v w="$wall" -v c="$cpu" 'BEGIN { printf "%.1f %.1f\n", (w - s) / 1e6, c / 1e6 }' >>"$results"
}

# The median of column 1 and of column 2 of a results file.
medians() {
    local column
    for column in 1 2; do
        cut -d' ' -f"$column" "$1" | sort -n | awk '{ v[NR] = $1 } END {
            printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
        [ "$column" = 1 ] && printf ' ms wall, '
    done
    printf ' ms CPU\n'
}

: >"$work/first"
: >"$work/later"
start_once "$work/kept" /dev/null || exit 1   # makes the kept home's settings, log and saves
for ((i = 1; i <= repetitions; i++)); do
    fresh=$work/fresh$i
    mkdir -p "$fresh"
    start_once "$fresh" "$work/first" || exit 1
    rm -rf "$fresh"
    start_once "$work/kept" "$work/later" || exit 1
    printf 'run %d: first start %s ms wall %s ms CPU; later start %s ms wall %s ms CPU\n' "$i" \
        $(tail -1 "$work/first") $(tail -1 "$work/later")
done
printf 'first start (new home): median %s\n' "$(medians "$work/first")"
printf 'later start (kept home): median %s\n' "$(medians "$work/later")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
