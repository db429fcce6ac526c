#!/usr/bin/env bash
# Fails when a tracked .cpp or .h file differs from what clang-format 14 makes of it with the
# root .clang-format; prints the places. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT="$(command -v clang-format-14 || command -v clang-format || true)"
[ -n "$FORMAT" ] || { echo "check-format: clang-format not found (scripts/install-deps.sh)" >&2; exit 2; }
JOBS="${ORBISK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 -P "$JOBS" -n 16 "$FORMAT" --dry-run --Werror; then
  echo "check-format: files above are not formatted (clang-format -i them)" >&2
  exit 1
fi
echo "check-format: clean"
