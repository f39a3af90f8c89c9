#!/bin/sh
# Runs a command with an unlocked keyring of its own; start it under dbus-run-session, so that the
# keyring and its bus end with the command. Nothing of the user's session is touched.
set -e
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A keyring the bus starts on its own (when the command asks before the one below is on the bus)
# would have the user's home and no unlocked keyring: it gets the private home too, and the
# command waits until the unlocked keyring answers.
dbus-update-activation-environment HOME XDG_DATA_HOME XDG_RUNTIME_DIR
printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
gdbus wait --session --timeout 20 org.freedesktop.secrets
ROTHMEL_SECRET_STORE_SESSION=1 "$@"
