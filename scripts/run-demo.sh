#!/usr/bin/env bash
# Starts Zorvik from the program folder on the simulated client library with
# the demo device catalogue (simulator/catalogue.txt in the program folder).
set -euo pipefail
BUILD_DIR="${1:-build}"
BIN="$BUILD_DIR/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "$BIN/Zorvik"
fi
exec "$BIN/Zorvik"
