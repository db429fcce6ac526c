#!/usr/bin/env bash
# A generated level keeps its board across a restart: on level 8 (index 7, past the six authored
# ones) a script places a piece, buys a slot, a new piece and a speed upgrade and places the new
# piece; a second run on the same data folder shows the same board, money, purchase counter and
# card ranks. A board saved at that index by an earlier version of the game, which replayed an
# authored board of six lines of six there, has the same slots and comes back as it was; saved at
# an index whose generated board has a seventh line, it no longer fits: that is reported once and
# the level starts afresh.
source "$(dirname "$0")/lib.sh"

save() { # DIR FILE JSON
  mkdir -p "$(dirname "$1/$2")"
  echo "$3" | "$ORBISK_SAVE" write "$1/$2"
}
# A player on level INDEX, past the first-launch guide, with MONEY.
player() { # DIR INDEX MONEY
  for id in currentLevelIndex savesOfLevel; do
    save "$1" "Cref/$id.sav" "{\"record\":\"CrefINTSaveReference\",\"Value\":$2,\"ID\":\"$id\"}"
  done
  save "$1" Cref/tutorialStep.sav '{"record":"CrefINTSaveReference","Value":2,"ID":"tutorialStep"}'
  save "$1" Cref/money.sav "{\"record\":\"CrefDOUBLESaveReference\",\"Value\":$3,\"ID\":\"money\"}"
  save "$1" Cref/moneyReal.sav "{\"record\":\"CrefULONGSaveReference\",\"Value\":$3,\"ID\":\"moneyReal\"}"
}
# The board an earlier version saved on its six-by-six boards: ids 0-35 line by line, a tray of four.
old_board() { # DIR
  python3 <<'PY' | "$ORBISK_SAVE" write "$1/MainSaveLoad.dat"
import json
rows = ["2345##", "3333.#", "12####", "45####", "5#####", "6#####"]
refs = [{"isFull": c.isdigit(), "level": int(c) if c.isdigit() else -1, "isUnlocked": c != "#", "ID": 6 * l + i}
        for l, row in enumerate(rows) for i, c in enumerate(row)]
refs += [{"isFull": k == 0, "level": 3 if k == 0 else -1, "isUnlocked": True, "ID": 36 + k} for k in range(4)]
print(json.dumps({"record": "MainSaveLoad", "SAVEVERSION": 1, "capacity": 64, "version": 40,
                  "SavedPlacementReferences": refs}))
PY
  save "$1" Cref/unlockLevel.sav '{"record":"CrefINTSaveReference","Value":9,"ID":"unlockLevel"}'
}
run() { # DIR SECONDS DUMP [SCRIPT]
  local extra=()
  [ -n "${4:-}" ] && extra=(--script "$4")
  "$ORBISK" --headless --data-dir "$1" --seconds "$2" --seed 3 "${extra[@]}" --dump-state "$3" 2>>"$1.err"
}

# Play on generated level 8, then start again. A script's slots are checked on the first level
# before it plays, and the tray of this one has other ids: its first slot is pressed by its screen
# point, found on a copy of the saves.
PLAY="$WORK/play"
player "$PLAY" 7 5000
cp -r "$PLAY" "$WORK/probe"
run "$WORK/probe" 3.4 "$WORK/probe.json"
python3 - "$WORK/probe.json" "$WORK/play.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
r = [g["rect"] for g in d["ui"]["digits"] if g["slot"] == 36][0]
tray = {"x": r["x"] + r["w"] / 2, "y": r["y"] + r["h"] / 2}
json.dump([{"t": 3.5, "down": tray}, {"t": 3.6, "move": {"slot": 0}}, {"t": 3.9, "up": {"slot": 0}},
           {"t": 4.3, "buy": {"slot": 1}}, {"t": 4.7, "card": {"name": "add"}}, {"t": 5.1, "card": {"name": "speed"}},
           {"t": 5.5, "down": tray}, {"t": 5.6, "move": {"slot": 1}}, {"t": 5.9, "up": {"slot": 1}}],
          open(sys.argv[2], "w"))
PY
run "$PLAY" 6.5 "$WORK/a.json" "$WORK/play.json"
run "$PLAY" 3.4 "$WORK/b.json"
python3 - "$WORK/a.json" "$WORK/b.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
assert a["level"]["name"] == "Orbisk Board 8" and a["level"]["currentLevelIndex"] == 7, a["level"]
assert a["unlockCounter"] == 1, "the script bought one slot"
assert [c["rank"] for c in a["cards"]] == [1, 1], a["cards"]
line_slots = lambda d: [s for s in d["board"]["slots"] if s["kind"] == "normal"]
full = [s["id"] for s in line_slots(a) if s["full"]]
assert full == [0, 1], f"a piece placed on the first slot and one on the bought one: {full}"
assert b["level"] == a["level"] | {"panelButton": b["level"]["panelButton"]}, (a["level"], b["level"])
for key in ("money", "moneyReal", "unlockCounter", "cards", "unlocks"):
    assert a[key] == b[key], f"{key}: {a[key]} then {b[key]}"
assert line_slots(a) == line_slots(b), "the board came back differently"
print("restart on a generated level: ok")
PY
[ ! -s "$PLAY.err" ] || fail "the runs reported: $(cat "$PLAY.err")"

# An earlier version's board at index 7: the generated board there has the same slots.
KEPT="$WORK/kept"
player "$KEPT" 7 100
old_board "$KEPT"
run "$KEPT" 3.5 "$WORK/kept.json"
python3 - "$WORK/kept.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert (d["level"]["currentLevelIndex"], d["level"]["savesOfLevel"]) == (7, 7), d["level"]
rows = ["2345##", "3333.#", "12####", "45####", "5#####", "6#####"]
slots = {s["id"]: s for s in d["board"]["slots"] if s["kind"] == "normal"}
assert len(slots) == 36, len(slots)
for l, row in enumerate(rows):
    for i, c in enumerate(row):
        s = slots[6 * l + i]
        assert s["full"] == c.isdigit() and s["unlocked"] == (c != "#"), (l, i, s)
        assert not c.isdigit() or s["level"] == int(c), (l, i, s)
assert d["unlockCounter"] == 9 and d["money"] == 100, (d["unlockCounter"], d["money"])
print("an earlier board that fits: ok")
PY
[ ! -s "$KEPT.err" ] || fail "a fitting board was reported: $(cat "$KEPT.err")"

# The same board at index 9, where the generated board has seven lines.
RESET="$WORK/reset"
player "$RESET" 9 100
old_board "$RESET"
run "$RESET" 3.5 "$WORK/reset.json"
grep -q "MainSaveLoad.dat: it holds another board than level 10's; the level starts afresh" "$RESET.err" ||
  fail "no report of the board that does not fit: $(cat "$RESET.err")"
run "$RESET" 3.5 "$WORK/reset-again.json"
[ "$(grep -c . "$RESET.err")" = 1 ] || fail "reported again: $(cat "$RESET.err")"
python3 - "$WORK/reset.json" "$WORK/reset-again.json" <<'PY'
import json, sys
for path in sys.argv[1:]:
    d = json.load(open(path))
    assert (d["level"]["currentLevelIndex"], d["level"]["savesOfLevel"]) == (9, 9), d["level"]
    slots = [s for s in d["board"]["slots"] if s["kind"] == "normal"]
    assert len(slots) == 42, "seven lines of six"
    assert not any(s["full"] for s in slots) and sum(s["unlocked"] for s in slots) == 7, "a fresh board"
    assert d["unlockCounter"] == 0 and d["money"] == 0, (d["unlockCounter"], d["money"])
print("an earlier board that does not fit: ok")
PY
