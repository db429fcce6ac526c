#!/usr/bin/env bash
# Checks the formatting, builds Orbisk twice (optimised, and Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test on both builds; runs
# clang-tidy over the game and the tools; then builds the web game with
# emscripten and runs the browser tests on it.
set -euo pipefail
cd "$(dirname "$0")/.."

# ORBISK_JOBS limits the parallel builds and tests on a shared machine.
JOBS="${ORBISK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export ORBISK_JOBS="$JOBS"

echo "== checks: folders include one another one way only"
python3 scripts/check_layers.py
echo "== format: clang-format over every tracked .cpp and .h"
scripts/check-format.sh

for preset in dev asan; do
  echo "== $preset: configure and build"
  scripts/configure.sh "$preset"
  cmake --build --preset "$preset" -j "$JOBS"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$JOBS"
done

echo "== tidy: clang-tidy over src/ and tools/ (dev build's compile commands)"
scripts/check-tidy.sh build/dev

echo "== sim: three game minutes of greedy play" && ./build/dev/tools/orbisk-sim/orbisk-sim --seed 1 --hours 0.05 --out build/dev/sim-smoke

echo "== web: configure and build"
# npm brings the browser tests' driver and the closure compiler the web build minifies with.
if [ ! -d web/node_modules/playwright-core ] || [ ! -d web/node_modules/google-closure-compiler ]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
scripts/configure.sh web
cmake --build --preset web -j "$JOBS"
echo "== web: browser tests"
(cd web && ORBISK_WEB_DIR="$PWD/../build/web" node --test tests/)
echo "== reliability run (quick)"
bash scripts/reliability.sh quick --skip browser # the browser tests just ran above

# A short run of every fuzz target; it needs clang and its libFuzzer.
if command -v clang++ >/dev/null 2>&1; then scripts/fuzz.sh quick; fi
