#!/usr/bin/env bash
# The default level as the player first sees it: the board exactly as the
# level file describes it, and one piece on the tray from the first spawn list.
source "$(dirname "$0")/lib.sh"

"$ORBISK" --headless --data-dir "$WORK/a" --seconds 4 --seed 1 --dump-state "$WORK/a.json"
"$ORBISK" --headless --data-dir "$WORK/b" --seconds 4 --seed 1 --dump-state "$WORK/b.json"

python3 - "$WORK/a.json" "$WORK/b.json" "$ORBISK_SOURCE/assets" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
again = json.load(open(sys.argv[2]))
assets = sys.argv[3]
level = json.load(open(f"{assets}/levels/level0.json"))
spawn = json.load(open(f"{assets}/{level['spawnLists']}"))["spawnLists"]

expected = []
for li, line in enumerate(level["lines"]):
    for si, slot in enumerate(line["slots"]):
        unlocked = slot.get("unlocked", False) or slot.get("lock", True) is False
        expected.append({"id": slot["id"], "kind": slot.get("kind", "normal"), "line": li, "index": si,
                         "full": False, "level": None, "unlocked": unlocked, "connected": False})
for ti, slot in enumerate(level["tray"]):
    expected.append({"id": slot["id"], "kind": "table", "line": None, "index": ti,
                     "full": ti == 0, "level": state["tray"]["levels"][0] if ti == 0 else None,
                     "unlocked": True, "connected": False})
got = state["board"]["slots"]
assert got == expected, f"board differs from the level file:\n{json.dumps(got)}\n{json.dumps(expected)}"

tray = state["tray"]["levels"]
pieces = [l for l in tray if l is not None]
assert len(pieces) == 1 and tray[0] is not None, f"expected one piece in the first tray slot: {tray}"
assert pieces[0] in spawn[0]["spawnList"], f"level {pieces[0]} is not in the first spawn list"
assert state["tray"]["canAdd"] is True
for line in state["board"]["lines"]:
    assert line["run"] == "" and line["outlined"] == 0 and line["colour"] is None, line
assert again["tray"] == state["tray"], "the same seed draws the same piece"
print("board: ok")
PY
