#!/usr/bin/env bash
# Builds Orbisk twice (optimised, and Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test on both builds.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS="$(nproc 2>/dev/null || echo 2)"
for preset in dev asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$JOBS"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$JOBS"
done
