#!/usr/bin/env bash
# The reliability run: hostile saves, a read-only folder, a full disk, kill -9
# rounds, a long soak under AddressSanitizer and the browser's damaged-storage
# tests. `quick` takes a few minutes and samples; `full` tries every byte of
# every save and the long forms of the kill loop and the soak. Builds the dev
# and asan presets first when their binaries are missing.
#
#   scripts/reliability.sh [quick|full] [--only AREA]... [--skip AREA]... [--verbose]
set -euo pipefail
cd "$(dirname "$0")/.."

MODE="${1:-quick}"
case "$MODE" in
  quick | full) shift || true ;;
  *) echo "usage: $0 [quick|full] [--only|--skip hostile|readonly|fullfs|kill|soak|browser|saves|clock|folder|kit]... [--verbose]" >&2; exit 2 ;;
esac

# ORBISK_JOBS limits the parallel builds and game runs on a shared machine.
export ORBISK_JOBS="${ORBISK_JOBS:-6}"
for preset in dev asan; do
  if [ ! -x "build/$preset/orbisk" ] || [ ! -x "build/$preset/tools/orbisk-save" ] ||
    { [ "$preset" = dev ] && [ ! -f build/dev/tests/kill_before_rename.so ]; }; then
    echo "== $preset: configure and build"
    scripts/configure.sh "$preset"
    cmake --build --preset "$preset" -j "$ORBISK_JOBS"
  fi
done

exec python3 scripts/reliability.py "$MODE" --root "$PWD" "$@"
