#!/usr/bin/env bash
# Earnings while away across real restarts: a first run puts pieces on the
# board; a start an hour later pays half the board's income for that hour,
# once, and the panel's button closes it; a start right after pays nothing
# more, and neither does one whose clock was set back a day, which leaves the
# last-seen time where it was; nor does a clock moved ahead, back and ahead
# again pay the same time twice.
source "$(dirname "$0")/lib.sh"
SCRIPTS="$(dirname "$0")/data"
DATA="$WORK/data"
T=1700000000

"$ORBISK" --headless --data-dir "$DATA" --seconds 35 --seed 2 --now "$T" --script "$SCRIPTS/progress.json" \
  --dump-state "$WORK/first.json"

# Where the panel's button is: a look at a copy of the saves, an hour later.
BACK=$((T + 35 + 3600))
cp -r "$DATA" "$WORK/probe"
"$ORBISK" --headless --data-dir "$WORK/probe" --seconds 3.2 --seed 2 --now "$BACK" --dump-state "$WORK/probe.json"
python3 - "$WORK/probe.json" "$WORK/collect.json" <<'PY'
import json, sys
button = json.load(open(sys.argv[1]))["away"]["panel"]["button"]
assert button, "no panel an hour later"
json.dump([{"t": 3.5, "tap": {"x": button["x"], "y": button["y"]}}], open(sys.argv[2], "w"))
PY

"$ORBISK" --headless --data-dir "$DATA" --seconds 6 --seed 2 --now "$BACK" --script "$WORK/collect.json" \
  --dump-state "$WORK/back.json"
AGAIN=$(($(json_get "$WORK/back.json" "d['away']['lastSeen']") + 10))
"$ORBISK" --headless --data-dir "$DATA" --seconds 3.4 --seed 2 --now "$AGAIN" --dump-state "$WORK/again.json"
"$ORBISK" --headless --data-dir "$DATA" --seconds 3.4 --seed 2 --now $((T - 86400)) --dump-state "$WORK/earlier.json"

python3 - "$WORK/first.json" "$WORK/back.json" "$WORK/again.json" "$WORK/earlier.json" <<'PY'
import json, sys
first, back, again, earlier = (json.load(open(p)) for p in sys.argv[1:])
last = back["away"]["last"]
assert 3600 <= last["paidSeconds"] <= 3620, last
assert last["incomePerSecond"] > 0, "the first run left an earning board"
assert last["amount"] == round(last["incomePerSecond"] * 0.5 * last["paidSeconds"], 2), last
assert back["away"]["paidThisRun"] == last["amount"], back["away"]
assert back["money"] >= first["money"] + last["amount"], (first["money"], back["money"], last)
assert back["away"]["panel"]["open"] is False, "the tap on its button closed the panel"
for run, name in ((again, "right after"), (earlier, "a day earlier")):
    assert run["away"]["paidThisRun"] == 0 and run["away"]["panel"]["open"] is False, (name, run["away"])
    assert run["money"] == back["money"], (name, run["money"], back["money"])
assert earlier["away"]["last"]["awaySeconds"] < 0, earlier["away"]["last"]
assert earlier["away"]["lastSeen"] == again["away"]["lastSeen"], "the last-seen time stays, the clock went back"
print("away: ok")
PY

# The last-seen time is a shared variable's own save.
seen="$("$ORBISK_SAVE" dump "$DATA/Cref/lastSeen.sav" | python3 -c 'import json,sys; print(json.load(sys.stdin)["Value"])')"
[ "$seen" = "$(json_get "$WORK/earlier.json" "d['away']['lastSeen']")" ] || fail "lastSeen.sav holds $seen"

# The clock moved two hours ahead, back, and ahead again across restarts: the cap is paid once.
cp -r "$DATA" "$WORK/cycle"
for step in "ahead $((seen + 7200))" "back $seen" "again $((seen + 7200))"; do
  set -- $step
  "$ORBISK" --headless --data-dir "$WORK/cycle" --seconds 3.4 --seed 2 --now "$2" --dump-state "$WORK/cycle-$1.json"
done
python3 - "$WORK"/cycle-{ahead,back,again}.json <<'PY'
import json, sys
ahead, back, again = (json.load(open(p))["away"] for p in sys.argv[1:])
assert ahead["last"]["paidSeconds"] == 7200 and ahead["paidThisRun"] > 0, ahead
assert back["paidThisRun"] == 0 and again["paidThisRun"] == 0, (back, again)
assert back["lastSeen"] >= ahead["lastSeen"], "the clock set back took the last-seen time with it"
print("away: the clock moved back and forth pays once")
PY

# What the time away is paid at is what the board truly pays when nobody taps: the same board, left
# alone for a minute of play, earns that per second (a payment lands every half-turn, so over a
# minute the count is off by at most a round a line).
cp -r "$DATA" "$WORK/idle-a" && cp -r "$DATA" "$WORK/idle-b"
NOW=$(($(json_get "$WORK/earlier.json" "d['away']['lastSeen']") + 5))
"$ORBISK" --headless --data-dir "$WORK/idle-a" --seconds 4 --seed 2 --now "$NOW" --dump-state "$WORK/idle-a.json"
"$ORBISK" --headless --data-dir "$WORK/idle-b" --seconds 64 --seed 2 --now "$NOW" --dump-state "$WORK/idle-b.json"
python3 - "$WORK/idle-a.json" "$WORK/idle-b.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
rate = a["away"]["last"]["incomePerSecond"]
measured = (b["money"] - a["money"]) / (b["time"] - a["time"])
assert rate > 0 and abs(measured - rate) <= 0.03 * rate, (rate, measured)
print(f"away: paid at {rate:.2f}/s, the idle board earns {measured:.2f}/s")
PY
