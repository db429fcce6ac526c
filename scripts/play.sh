#!/usr/bin/env bash
# Builds Orbisk and starts it: in a window when there is a display, otherwise
# a short headless run that prints the game's state.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/configure.sh dev >/dev/null
cmake --build --preset dev -j "${ORBISK_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target orbisk orbisk-save
if [ $# -gt 0 ]; then exec ./build/dev/orbisk "$@"; fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then exec ./build/dev/orbisk; fi
echo "orbisk: no display here; playing five headless seconds instead (use xvfb-run for a window)" >&2
exec ./build/dev/orbisk --headless --seconds 5 --dump-state -
