#!/usr/bin/env bash
# The simulator plays the game the headless runner plays (orbisk-sim --cross-check, a short set): each run
# below plays a level in the simulator until its board is complete, then the same moves go through
# `orbisk --headless` on the same seed and frames; the game must buy the same things in the same order and
# complete the board within 2 % of the simulator's time. Greedy play with its own taps and the never-merge
# player at three taps a second on level 1, slots-first without taps on level 2.
source "$(dirname "$0")/lib.sh"
: "${ORBISK_SIM:?path of the orbisk-sim binary}"

check() { # NAME SIM-ARGS...
  local name="$1"
  shift
  mkdir -p "$WORK/$name"
  "$ORBISK_SIM" --cross-check "$@" --orbisk "$ORBISK" --assets "$ORBISK_SOURCE/assets" --out "$WORK/$name" \
    > "$WORK/$name.txt" || fail "$name: $(cat "$WORK/$name.txt")"
  python3 - "$WORK/$name/cross-check.json" "$name" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
assert len(report) == 1, report
c = report[0]
assert c["passed"] and c["same_purchases"], c
assert c["purchases"]["played"] >= 50, c
assert c["complete"]["simulated"] is not None and c["complete"]["played"] is not None, c
print(f"{sys.argv[2]}: {c['purchases']['played']} purchases alike, complete at "
      f"{c['complete']['simulated']:.1f} s / {c['complete']['played']:.1f} s")
PY
}

check greedy --policy greedy --seed 1 --levels 1
check never-merge --policy never-merge --seed 2 --taps 3 --levels 1
check slots-first --policy slots-first --seed 3 --taps 0 --levels 2
echo "sim cross-check: ok"
