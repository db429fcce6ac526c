#!/usr/bin/env bash
# A connected line pays its number on every beat of the pulse. A tiny known board, checked
# against a figure worked out by hand rather than by re-running the beat rule:
# - the logo holds the first 3 s; the level's pulse starts then and turns at the slowest
#   speed, pi/2 per second, and its |sin| touches zero once every pi of phase: every 2 s, at
#   5 s, 7 s, 9 s, ... of game time;
# - the script builds "11" by 5.5 s (the second piece first, so no press lands while the line
#   is connected and no tap bounce adds rounds); two of the line's four slots are open, so it
#   is not complete and pays 11 with no multiplier;
# - at 5.5 s the pulse is rising again after the zero at 5 s, so the line hears the beats at
#   7 s, 9 s, ..., 65 s: 30 beats by the end of the run at 65.5 s, half a second clear of the
#   next one. 30 beats of 11 are 330.
source "$(dirname "$0")/lib.sh"
SCRIPTS="$(dirname "$0")/data"
SECONDS_RUN=65.5
EXPECTED_MONEY=330

"$ORBISK" --headless --data-dir "$WORK/data" --seconds "$SECONDS_RUN" --seed 1 \
  --level "$SCRIPTS/payout_level.json" --script "$SCRIPTS/payout.json" --dump-state "$WORK/state.json"

expect_json "$WORK/state.json" "d['board']['lines'][0]['run']" '"11"'
expect_json "$WORK/state.json" "d['board']['lines'][0]['payment']" 11.0
expect_json "$WORK/state.json" "round(d['pulse']['speed'], 6)" 1.570796
expect_json "$WORK/state.json" "d['money']" "$EXPECTED_MONEY.0"
expect_json "$WORK/state.json" "d['moneyReal']" "$EXPECTED_MONEY"
echo "payout: ok ($EXPECTED_MONEY after ${SECONDS_RUN}s)"
