#!/usr/bin/env bash
# A connected run pays on the beats of the pulse: build "11" by script (the
# second piece first, so no press ever lands while the line is connected and
# no tap bounce adds rounds), let it pay for a minute, and check the money
# against the beats the pulse rules give for the speed the game reports.
source "$(dirname "$0")/lib.sh"
SCRIPTS="$(dirname "$0")/data"
SECONDS_RUN=64.7 # the run is complete at 4.7 s, then it pays for 60 s

"$ORBISK" --headless --data-dir "$WORK/data" --seconds "$SECONDS_RUN" --seed 1 \
  --level "$SCRIPTS/payout_level.json" --script "$SCRIPTS/payout.json" --dump-state "$WORK/state.json"

python3 - "$WORK/state.json" "$SECONDS_RUN" <<'PY'
import json, math, sys
d = json.load(open(sys.argv[1]))
dt = 1 / 60
frames = d["frames"]
line = d["board"]["lines"][0]
assert line["run"] == "11", line
payment = line["payment"]
assert payment == 11, payment  # two of four slots open: not complete, no multiplier
speed = d["pulse"]["speed"]
phase_end = d["pulse"]["phase"]
# The drop at 4.7 s happens in the frame whose time first reaches 4.7 s, after
# that frame's pulse step; the line hears the pulse from the next frame on.
drop = math.ceil(4.7 / dt - 1e-6)
beats, latch = 0, True
for k in range(drop + 1, frames + 1):
    p = abs(math.sin(phase_end - (frames - k) * dt * speed))
    threshold = 0.1 + 0.3 * min(p / 5, 1)
    if p < threshold and not latch:
        latch, beats = True, beats + 1
    elif p > 0.5 and latch:
        latch = False
expected = beats * payment
# with speed pi/2 a beat comes every 2 s: about 30 in a minute
assert 25 <= beats <= 35, beats
assert d["money"] == expected, (d["money"], expected, beats)
assert d["moneyReal"] == int(expected)
print(f"payout: ok ({beats} beats of {payment})")
PY
