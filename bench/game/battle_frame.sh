#!/usr/bin/env bash
# A frame of the battle on floor 1 of the Lantern Caves against the same floor's field drawn alone.
# The game starts on the caves:1 test stage, the real floor-1 battle the start script makes: the
# hero with his companion beside him, four enemies (two Lantern Walkers, 0x01000102, and two
# Pilferers, 0x010001a0, from the floor's fixed seeds), two traps, a stop, three items and the
# stairs down, the HUD's panels, and the field (the cave's 44x44-cell floor of five rooms, its
# scenery and its grid). Once the battle gives the player control the picture rests on the hero;
# 30 frames later the next FRAMES presented frames are timed, wall time and the CPU time of the
# whole process, and the game ends. A bare run is the same start with ROTHMEL_BENCH_BARE_FIELD=1:
# the same battle, camera and field, but the units' bodies, their shadows and the HUD are not
# drawn (they are still made and advanced).
# Full and bare runs alternate, so that the machine's load shifts both alike; each run checks
# in the log that the floor holds what is said above. Prints each pair, the medians per frame,
# the ratios full / bare and the load average.
#   bench/game/battle_frame.sh [BUILD_DIR] [REPETITIONS] [FRAMES]    defaults: build/release 5 300
# Needs a display, e.g. with the software renderer the other graphics figures use:
#   LIBGL_ALWAYS_SOFTWARE=1 tests/virtual_display.sh 1280x1024x24 bench/game/battle_frame.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
repetitions=${2:-5}
frames=${3:-300}
game=$build/bin/brenmora2
# Generous: the software renderer on a busy machine takes a while to reach the battle.
control_limit=300
frames_limit=600
if [ ! -x "$game" ] || [ ! -f "$build/bin/data.pak" ]; then
    echo "battle_frame: no game or data in $build (build the brenmora2 and demo_data targets)" >&2
    exit 2
fi
for value in "$repetitions" "$frames"; do
    if ! [[ "$value" =~ ^[1-9][0-9]*$ ]]; then
        echo "battle_frame: REPETITIONS and FRAMES must be positive numbers, not '$value'" >&2
        exit 2
    fi
done
if [ -z "${DISPLAY:-}" ]; then
    echo "battle_frame: no display (run it under tests/virtual_display.sh)" >&2
    exit 2
fi

work=$(mktemp -d) || exit 2
game_pid=
finish() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
shim=$work/frame_clock.so
cc -O2 -shared -fPIC -o "$shim" "$root/bench/game/frame_clock.c" -ldl || exit 2

# The game's debug log as UTF-8 (read whole: a reader that stops early would fail the pipe).
log_text() {
    [ -f "$1" ] && iconv -f UTF-16LE -t UTF-8 "$1" 2>/dev/null
}

# Whether the log holds a line with the text.
logged() {
    local text
    text=$(log_text "$1") && grep -qF -- "$2" <<<"$text"
}

# Waits up to the limit in seconds for the game to log the text; false when it ended or the
# limit passed.
wait_for_line() {
    local log=$1 text=$2 limit=$3 waited=0
    until logged "$log" "$text"; do
        kill -0 "$game_pid" 2>/dev/null || return 1
        ((waited++ >= limit * 4)) && return 1
        sleep 0.25
    done
}

# What the floor holds when the battle starts; a run that finds less measures something else.
check_floor() {
    local log=$1 line text
    text=$(log_text "$log")
    for line in "battle: floor 1 entered: 44x44 cells" "placed at cell" "with 1 companions" \
        "battle: 4 of 4 enemies placed on floor 1" "battle: 2 traps placed" "battle: 3 items placed" \
        "[demo] caves: stairs down are serial"; do
        if ! grep -qF -- "$line" <<<"$text"; then
            echo "battle_frame: the log does not say \"$line\"; the floor is not the one measured:" >&2
            grep -E 'battle|caves' <<<"$text" | tail -20 >&2
            return 1
        fi
    done
    local kind
    for kind in 0x01000102 0x010001a0; do
        if [ "$(grep -c "^battle: enemy $kind at cell" <<<"$text")" != 2 ]; then
            echo "battle_frame: the floor does not hold two enemies $kind" >&2
            return 1
        fi
    done
}

# Runs the battle once, bare (1) or full (0); appends "WALL_MS CPU_MS" per frame to the file given.
run_once() {
    local bare=$1 results=$2
    local home=$work/home go=$work/go marks=$work/marks
    rm -rf "$home" "$go" "$marks"
    mkdir -p "$home"
    local log=$home/data/QuillfenWorks/brenmora_2/brenmora_2.log
    local switch=()
    [ "$bare" = 1 ] && switch=(ROTHMEL_BENCH_BARE_FIELD=1)
    env XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        ROTHMEL_TEST_LAUNCHER=start ROTHMEL_TEST_BOX_ANSWERS= ROTHMEL_TEST_STAGE=caves:1 \
        SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "${switch[@]}" \
        FRAME_CLOCK_GO="$go" FRAME_CLOCK_OUT="$marks" FRAME_CLOCK_FRAMES="$frames" LD_PRELOAD="$shim" \
        "$game" >"$work/output" 2>&1 &
    game_pid=$!
    if ! wait_for_line "$log" "battle: the player has control" "$control_limit"; then
        echo "battle_frame: the battle did not give the player control:" >&2
        tail -5 "$work/output" >&2
        log_text "$log" | tail -10 >&2
        return 1
    fi
    check_floor "$log" || return 1
    touch "$go"
    local waited=0
    while kill -0 "$game_pid" 2>/dev/null && ((waited++ < frames_limit * 4)); do
        sleep 0.25
    done
    kill -9 "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
    if [ ! -s "$marks" ]; then
        echo "battle_frame: the game ended without timing its frames:" >&2
        tail -5 "$work/output" >&2
        return 1
    fi
    read -r counted wall cpu <"$marks"
    awk -v n="$counted" -v w="$wall" -v c="$cpu" 'BEGIN { printf "%.2f %.2f\n", w / n / 1e6, c / n / 1e6 }' >>"$results"
}

# The median of a column of a results file.
median() {
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END {
        printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$work/full"
: >"$work/bare"
for ((i = 1; i <= repetitions; i++)); do
    run_once 0 "$work/full" || exit 1
    run_once 1 "$work/bare" || exit 1
    printf 'run %d: battle %s ms wall %s ms CPU a frame; bare field %s ms wall %s ms CPU a frame\n' "$i" \
        $(tail -1 "$work/full") $(tail -1 "$work/bare")
done
full_wall=$(median "$work/full" 1) full_cpu=$(median "$work/full" 2)
bare_wall=$(median "$work/bare" 1) bare_cpu=$(median "$work/bare" 2)
printf 'battle frame (%d frames a run): median %s ms wall, %s ms CPU\n' "$frames" "$full_wall" "$full_cpu"
printf 'bare field: median %s ms wall, %s ms CPU\n' "$bare_wall" "$bare_cpu"
awk -v fw="$full_wall" -v fc="$full_cpu" -v bw="$bare_wall" -v bc="$bare_cpu" \
    'BEGIN { printf "battle / bare field: %.2fx CPU, %.2fx wall\n", fc / bc, fw / bw }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
