#!/bin/bash
# Runs a command under a virtual X server of its own:
#   virtual_display.sh WIDTHxHEIGHTxDEPTH command [arguments...]
# The server never resets: by default an X server resets whenever its last client leaves, and a
# program connecting meanwhile (the game right after an xdotool call, a test's second window
# system) is turned away. It picks a free display number itself, and the script waits for it to
# end before it returns, so the next run never meets a server that is still shutting down.
set -u
screen=$1
shift
dir=$(mktemp -d) || exit 1
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/server.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
number=$(tr -d '\n' <"$dir/display")
if [ -z "$number" ]; then
    echo "virtual_display.sh: the virtual X server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
unset XAUTHORITY WAYLAND_DISPLAY
# A virtual screen tells no refresh rate, so a program paces its frames at 60 a second it never
# reaches under the software renderer and keeps a core busy. A mode of its size at
# VIRTUAL_DISPLAY_HZ makes it a display that slow; 0 keeps the server's own mode.
hz=${VIRTUAL_DISPLAY_HZ:-0}
if ! [[ "$hz" =~ ^[0-9]+$ ]]; then
    echo "virtual_display.sh: VIRTUAL_DISPLAY_HZ must be a whole number of refreshes a second, not '$hz'" >&2
    exit 2
fi
if ((10#$hz > 0)); then
    IFS=x read -r width height _ <<<"$screen"
    htotal=$((width + 160))
    vtotal=$((height + 30))
    clock=$(awk -v h="$htotal" -v v="$vtotal" -v r="$hz" 'BEGIN { printf "%.3f", h * v * r / 1e6 }')
    mode="${width}x${height}_$hz"
    if ! { DISPLAY=":$number" xrandr --newmode "$mode" "$clock" "$width" $((width + 48)) $((width + 80)) "$htotal" \
               "$height" $((height + 3)) $((height + 8)) "$vtotal" -hsync +vsync &&
           DISPLAY=":$number" xrandr --addmode screen "$mode" &&
           DISPLAY=":$number" xrandr --output screen --mode "$mode"; } >"$dir/xrandr.log" 2>&1; then
        echo "virtual_display.sh: could not give the virtual screen a refresh of $hz Hz:" >&2
        cat "$dir/xrandr.log" >&2
        exit 1
    fi
fi
# With no vertical blank to wait for, a program on this display draws frames as fast as it can,
# and the software renderer's threads would spread every frame over all the cores: drawing in
# the program's own thread gives the same pictures at a third of the CPU.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
# The display's system libraries keep allocations for the life of the process.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp}"
DISPLAY=":$number" "$@"
