#!/usr/bin/env bash
# The production line beside the board, played by script on the shipped first level:
# - four lines are built by 6 s and pay from then on; every fourth payout drops an object;
# - ten quick taps end at 20.45 s: the belts run at three times their resting speed, start
#   slowing 0.5 s after the last tap, 10 speed units a frame, and are at rest 1 s after it;
# - two minutes of payouts fill carts of six: each drives out while the next drives in, and
#   every object ends in a cart or at the destroyer, none falls past it; the same at a browser
#   tab's frame times.
source "$(dirname "$0")/lib.sh"
SCRIPTS="$(dirname "$0")/data"
LAST_TAP=20.45
DESTROYER_TOP=-2.0

run() { # SECONDS OUT [OPTION...]
  rm -rf "$WORK/data"
  "$ORBISK" --headless --data-dir "$WORK/data" --seconds "$1" --seed 1 --script "$SCRIPTS/conveyors.json" \
    --dump-state "$2" "${@:3}"
}

belt_speeds() { json_get "$1" "sorted(set(b['speed'] for b in d['conveyors']['belts']))"; }

run "$(python3 -c "print($LAST_TAP + 0.45)")" "$WORK/fast.json"
expect_json "$WORK/fast.json" "len(d['conveyors']['belts'])" 2
[ "$(belt_speeds "$WORK/fast.json")" = "[450.0]" ] || fail "belts at $(belt_speeds "$WORK/fast.json") just after ten taps"
run "$(python3 -c "print($LAST_TAP + 0.75)")" "$WORK/slowing.json"
python3 -c "import sys; s=$(belt_speeds "$WORK/slowing.json"); sys.exit(not all(150 < v < 450 for v in s))" ||
  fail "belts at $(belt_speeds "$WORK/slowing.json") while slowing down"
run "$(python3 -c "print($LAST_TAP + 1.1)")" "$WORK/rest.json"
[ "$(belt_speeds "$WORK/rest.json")" = "[150.0]" ] || fail "belts at $(belt_speeds "$WORK/rest.json") 1.1 s after the last tap"

# The two minutes at fixed 1/60 s frames and at a browser tab's frame times, stalls included
# (--frame-times stalls, drawn from the run's seed): the same cycle either way.
for frames in fixed stalls; do
  run 125 "$WORK/long.json" --frame-times "$frames"
  conveyors() { json_get "$WORK/long.json" "d['conveyors']$1"; }
  time=$(json_get "$WORK/long.json" "d['time']")
  python3 -c "import sys; sys.exit(not 125 <= $time < 126)" || fail "$frames frames: the run ended at $time s of game time"
  made=$(conveyors "['objectsMade']")
  carts=$(conveyors "['depotsMade']")
  [ "$made" -ge 12 ] || fail "$frames frames: only $made objects made in two minutes"
  # A cart is made for every full one that left, and one more: three made means two full cycles.
  [ "$carts" -ge 3 ] || fail "$frames frames: only $carts carts in two minutes (objects made: $made)"
  lowest=$(conveyors "['lowestY']")
  python3 -c "import json, sys; y = json.loads('$lowest'); sys.exit(not (y is None or y > $DESTROYER_TOP))" ||
    fail "$frames frames: an object at y $lowest, below the destroyer"
  # One cart drives in, loads or waits; at most one more drives out.
  python3 - "$WORK/long.json" <<'PY' || fail "$frames frames: carts: $(conveyors "['depots']")"
import json, sys
carts = json.load(open(sys.argv[1]))['conveyors']['depots']
states = [c['state'] for c in carts]
here = [s for s in states if s != 'out']
sys.exit(not (len(here) == 1 and states.count('out') <= 1 and all(c['currentCount'] <= c['maxCount'] for c in carts)))
PY
  echo "conveyors: ok at $frames frames ($made objects, $carts carts in 125 s)"
done
