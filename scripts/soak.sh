#!/usr/bin/env bash
# Plays the demo's thread over and over on the ci preset's build (sanitizers on): each loop runs
# the end-to-end suite SoakLoop (tests/e2e/soak_loop_e2e_test.cpp) under a virtual display of its
# own with a new seed. A loop plays from the title through the caves to the warden's fall, saves
# and loads on a floor at a point its seed picks, and kills the game (SIGKILL) while it saves; the
# next start must load that slot. The first sanitizer report, crash, hang (no frame for 30 s),
# error line in the log or save that does not load stops the soak; the failing loop's seed and
# logs are kept. A loop's peak resident memory may not grow past a quarter above the first's.
#
#   scripts/soak.sh [--minutes N] [--loops N] [--build DIR] [--keep DIR]
#
# --minutes: how long to play (default 60; the loop running at the end is finished); --loops:
# stop after that many loops instead (ctest runs one); --build: the build folder (build/ci);
# --keep: where the failing loop's logs stay (a new folder under /tmp by default).
# ROTHMEL_SOAK_BASE_SEED fixes the first seed to play a failing run again.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=60
loops=0
build=$root/build/ci
keep=
while [ $# -gt 0 ]; do
    case $1 in
    --minutes) minutes=${2:?}; shift 2 ;;
    --loops) loops=${2:?}; shift 2 ;;
    --build) build=${2:?}; shift 2 ;;
    --keep) keep=${2:?}; shift 2 ;;
    *) echo "usage: scripts/soak.sh [--minutes N] [--loops N] [--build DIR] [--keep DIR]" >&2; exit 2 ;;
    esac
done
case $minutes$loops in
*[!0-9]*) echo "soak: --minutes and --loops take whole numbers" >&2; exit 2 ;;
esac
program=$build/bin/e2e_tests
if [ ! -x "$program" ]; then
    echo "soak: $program is not built (cmake --build --preset ci --target e2e_tests)" >&2
    exit 2
fi
keep=${keep:-$(mktemp -d /tmp/rothmel-soak.XXXXXX)}
mkdir -p "$keep" || exit 2
base_seed=${ROTHMEL_SOAK_BASE_SEED:-$(date +%s)}
# A loop that outlasts this has hung beyond what the loop's own watch catches.
loop_limit=1800
end=$(($(date +%s) + minutes * 60))

loop=0
saves=0
kills=0
first_peak=0
peaks=
report() {
    echo "soak: $loop loops played, $saves saves made, $saves_loaded_total saves loaded, $kills kills survived;" \
        "peak RSS per loop (KiB):${peaks:- none}"
}
saves_loaded_total=0
while :; do
    loop=$((loop + 1))
    seed=$(((base_seed + loop * 7919) % 4294967296))
    dir=$keep/loop-$loop-seed-$seed
    mkdir -p "$dir"
    ROTHMEL_SOAK_SEED=$seed ROTHMEL_SOAK_KEEP=$dir timeout --signal=KILL "$loop_limit" \
        "$root/tests/virtual_display.sh" 1920x1080x24 "$program" --gtest_filter='SoakLoop.*' >"$dir/test.txt" 2>&1
    status=$?
    summary=$(grep -a '^soak loop: seed' "$dir/test.txt" | tail -n 1)
    number() { echo "$summary" | sed -n "s/.*$1 \([0-9][0-9]*\).*/\1/p"; }
    made=$(number 'saves made')
    back=$(number 'saves loaded')
    survived=$(number 'kills survived')
    peak=$(number 'peak RSS')
    if [ "$status" -ne 0 ] || [ -z "$peak" ]; then
        why=failed
        [ "$status" -eq 137 ] && why="was stopped after $loop_limit s"
        echo "soak: loop $loop $why (seed $seed, status $status); its logs are kept in $dir"
        grep -a -E 'Failure|error|ERROR|no frame for' "$dir/test.txt" | head -n 20
        report
        exit 1
    fi
    saves=$((saves + made))
    saves_loaded_total=$((saves_loaded_total + back))
    kills=$((kills + survived))
    peaks="$peaks $peak"
    echo "soak: loop $loop, seed $seed: saves made $made, saves loaded $back, kills survived $survived, peak RSS $peak KiB"
    if [ "$first_peak" -eq 0 ]; then
        first_peak=$peak
    elif [ "$peak" -gt $((first_peak * 5 / 4)) ]; then
        echo "soak: the peak resident memory grew from $first_peak KiB in the first loop to $peak KiB; logs in $dir"
        report
        exit 1
    fi
    rm -rf "$dir"
    if [ "$loops" -gt 0 ]; then
        [ "$loop" -ge "$loops" ] && break
    elif [ "$(date +%s)" -ge "$end" ]; then
        break
    fi
done
report
rmdir "$keep" 2>/dev/null
exit 0
