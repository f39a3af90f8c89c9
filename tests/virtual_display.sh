#!/bin/bash
# Runs a command under a virtual X server of its own:
#   virtual_display.sh WIDTHxHEIGHTxDEPTH command [arguments...]
# The server picks a free display number itself, and the script waits for it to end before it
# returns: a server still shutting down removes its socket on the way out, and would take the
# display away from the next run had that run picked the same number.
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

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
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
DISPLAY=":$number" "$@"
