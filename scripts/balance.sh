#!/usr/bin/env bash
# The standard balancing set: every simulated player (orbisk-sim) on three
# seeds for three game hours (through the levels), then the plots in docs/balance/ and the milestone
# table in docs/balance.md. Extra arguments go to orbisk-sim (e.g. --hours 1
# or --level-set assets/levels/level0.json); the runs' CSV and JSON files stay
# in build/balance/.
set -euo pipefail
cd "$(dirname "$0")/.."

CORES="$(nproc 2>/dev/null || echo 2)"
JOBS=$((CORES < 6 ? CORES : 6))
RUNS=build/balance

scripts/configure.sh dev >/dev/null
cmake --build --preset dev -j "$JOBS" --target orbisk-sim
rm -rf "$RUNS"
./build/dev/tools/orbisk-sim/orbisk-sim --policy greedy,greedy-idle,casual,hoarder,slots-first,never-merge,random \
  --seed 1,2,3 --hours 3 --jobs "$JOBS" --out "$RUNS" "$@"
# The plots need Debian's python3-matplotlib (scripts/install-deps.sh); a python3 of its own earlier on the
# PATH may not see it.
PYTHON=python3
if ! python3 -c 'import matplotlib' 2>/dev/null && [ -x /usr/bin/python3 ]; then PYTHON=/usr/bin/python3; fi
"$PYTHON" scripts/balance_report.py "$RUNS" docs/balance docs/balance.md
