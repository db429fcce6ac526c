#!/usr/bin/env bash
# Playing by script through the real input path: drag a tray piece onto the
# board, tap for a payout, restart and find money and board again; merge
# equal tray pieces and see the top level refused.
source "$(dirname "$0")/lib.sh"
DATA="$WORK/data"
SCRIPTS="$(dirname "$0")/data"

"$ORBISK" --headless --data-dir "$DATA" --seconds 6 --seed 3 --script "$SCRIPTS/drag_and_tap.json" \
  --dump-state "$WORK/played.json"
python3 - "$WORK/played.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
slots = {s["id"]: s for s in d["board"]["slots"]}
level = slots[0]["level"]
assert slots[0]["full"] and level is not None, slots[0]
assert d["tray"]["levels"] == [None, None, None, None], d["tray"]
assert d["carried"] is None
assert d["board"]["lines"][0]["run"] == str(level)
# The tap's bounce and the pulse's beats each pay the number the line spells.
assert d["money"] >= level and d["money"] % level == 0 and d["moneyReal"] == int(d["money"]), (d["money"], level)
PY

"$ORBISK" --headless --data-dir "$DATA" --seconds 4 --seed 3 --dump-state "$WORK/restart.json"
python3 - "$WORK/played.json" "$WORK/restart.json" <<'PY'
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:])
assert after["money"] == before["money"] and after["moneyReal"] == before["moneyReal"], "money not restored"
full = lambda d: [(s["id"], s["level"]) for s in d["board"]["slots"] if s["full"] and s["kind"] == "normal"]
assert full(after) == full(before), (full(after), full(before))
PY
[ "$("$ORBISK_SAVE" dump "$DATA/Cref/money.sav" | python3 -c 'import json,sys; print(json.load(sys.stdin)["Value"])')" != "0" ] ||
  fail "money.sav holds no money"

# Merging: 1 + 1 -> 2; then 1 + 1 -> 2 again and 2 + 2 would be 3, past the top level 2: refused.
"$ORBISK" --headless --data-dir "$WORK/merge" --seconds 7.5 --seed 1 --level "$SCRIPTS/merge_level.json" \
  --script "$SCRIPTS/merge.json" --dump-state "$WORK/merge.json"
python3 - "$WORK/merge.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["level"]["name"] == "Merge Test"
assert d["tray"]["levels"] == [2, 2, None], d["tray"]
assert d["tray"]["canAdd"] is True
assert d["carried"] is None
PY
echo "play: ok"
