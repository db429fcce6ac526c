#!/usr/bin/env bash
# Progress survives a restart exactly: a script places a piece, earns money by
# tapping, buys the speed upgrade, a slot and a new piece, and places that one
# too; a second run on the same data folder shows the same board, money,
# purchase counter and card ranks. The play log has the purchases in the order they were made; the
# second run bought nothing (its board came back from the save).
source "$(dirname "$0")/lib.sh"
SCRIPTS="$(dirname "$0")/data"
DATA="$WORK/data"

"$ORBISK" --headless --data-dir "$DATA" --seconds 35 --seed 2 --script "$SCRIPTS/progress.json" --dump-state "$WORK/a.json"
# The level is back 3 s in (after the logo); stop before its pulse can pay anything new.
"$ORBISK" --headless --data-dir "$DATA" --seconds 3.4 --seed 2 --dump-state "$WORK/b.json"

python3 - "$WORK/a.json" "$WORK/b.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
assert a["unlockCounter"] == 1, "the script bought one slot"
assert [c["rank"] for c in a["cards"] if c["name"] == "speed"] == [1], a["cards"]
assert a["pulse"]["speedRank"] == 1 and a["haptics"]["count"] >= 2, (a["pulse"], a["haptics"])
bought = [(p["what"], p.get("slot", p.get("rank"))) for p in a["play"]["purchases"]]
assert bought == [("speed", 1), ("slot", 1), ("add", 1), ("add", 2)], bought
assert all(32 < p["t"] < 35 and p["level"] == 0 for p in a["play"]["purchases"]), a["play"]
assert b["play"] == {"purchases": [], "complete": []}, b["play"]
for key in ("money", "moneyReal", "unlockCounter", "cards", "unlocks"):
    assert a[key] == b[key], f"{key}: {a[key]} then {b[key]}"
assert a["pulse"]["speed"] == b["pulse"]["speed"], "the upgraded speed comes back"
line_slots = lambda d: [s for s in d["board"]["slots"] if s["kind"] == "normal"]
assert line_slots(a) == line_slots(b), "the board came back differently"
assert [s for s in line_slots(b) if s["full"]] != [], "pieces on the board"
# The tray is restored too; a new start adds its one start-up piece in the first free slot.
ta, tb = a["tray"]["levels"], b["tray"]["levels"]
assert [x for x in tb if x is not None][:len([x for x in ta if x is not None])] == [x for x in ta if x is not None], (ta, tb)
assert sum(x is not None for x in tb) == sum(x is not None for x in ta) + 1, (ta, tb)
print("progress: ok")
PY

entries="$("$ORBISK_SAVE" dump "$DATA/MainSaveLoad.dat" | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["SavedPlacementReferences"]))')"
slots="$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["board"]["slots"]))' "$WORK/a.json")"
[ "$entries" = "$slots" ] || fail "the board save has $entries entries for $slots listed slots"
