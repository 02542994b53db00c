#!/usr/bin/env bash
# Starts Zorvik from the program folder on the simulated client library with
# the demo device catalogue.
set -euo pipefail
BUILD_DIR="${1:-build}"
BIN="$BUILD_DIR/bin"
export KESTRIN_SIM_CATALOGUE="${KESTRIN_SIM_CATALOGUE:-$(cd "$BIN" && pwd)/simulator/demo.catalogue}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "$BIN/Zorvik"
fi
exec "$BIN/Zorvik"
