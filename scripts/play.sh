#!/usr/bin/env bash
# Builds Orbisk and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc 2>/dev/null || echo 2)" --target orbisk
exec ./build/dev/orbisk "$@"
