#!/usr/bin/env bash
# Runs a command on the X display of $DISPLAY under the openbox window
# manager: the manager is started, the command runs once the manager owns
# the screen, and the manager is ended with the command.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
# The manager announces itself on the root window.
for _ in $(seq 1 600); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    break
  fi
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "with-openbox: the window manager did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "with-openbox: the window manager did not take the screen" >&2
  exit 1
fi
ZORVIK_LOOK_WM=openbox "$@"
