#!/usr/bin/env bash
# clang-tidy 14 with the root .clang-tidy over every source file of src/ and tools/ that a
# configured build compiles (headers are checked through them). Fails on any finding.
#   scripts/check-tidy.sh [BUILD_DIR]   (default build/dev; ORBISK_JOBS limits the parallel runs)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build/dev}"
JOBS="${ORBISK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
TIDY="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
[ -n "$TIDY" ] || { echo "check-tidy: clang-tidy not found (scripts/install-deps.sh)" >&2; exit 2; }
DB="$BUILD/compile_commands.json"
[ -f "$DB" ] || { echo "check-tidy: no $DB: configure that build first" >&2; exit 2; }

OUT="$(mktemp)"
trap 'rm -f "$OUT"' EXIT
status=0
python3 - "$DB" "$PWD" <<'PY' | xargs -0 -P "$JOBS" -n 4 "$TIDY" -p "$BUILD" --quiet > "$OUT" 2>&1 || status=$?
import json, os, sys
root = os.path.realpath(sys.argv[2])
files = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if os.path.relpath(path, root).split(os.sep)[0] in ("src", "tools"):
        files.add(path)
sys.stdout.write("".join(f + "\0" for f in sorted(files)))
PY
# clang-tidy counts the warnings it suppressed in system headers on stderr; only findings matter.
grep -v ' warnings\? generated\.$' "$OUT" || true
if [ "$status" -ne 0 ]; then
  echo "check-tidy: findings above (checks and reasons in .clang-tidy)" >&2
  exit 1
fi
echo "check-tidy: clean"
