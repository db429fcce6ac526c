#!/usr/bin/env bash
# Levels: the locked end of a board (every slot bought and full, a tray of four
# pieces with no pair and none like a board piece, the add card full, the speed
# card maxed) is a complete level. Its panel shows, also after a restart; its
# button moves on to the next level, which starts afresh while the level index
# carries over; a restart keeps the new level. A run killed after the new index
# was saved finishes the change at the next start. Past the last authored level
# each index is a new board, and a restart plays the same one. Back after hours on a
# complete board, the panel of earnings while away goes first.
source "$(dirname "$0")/lib.sh"
DATA="$WORK/data"
mkdir -p "$DATA/Cref"

save_cref() { # KIND ID VALUE
  echo "{\"record\":\"Cref$1SaveReference\",\"Value\":$3,\"ID\":\"$2\"}" | "$ORBISK_SAVE" write "$DATA/Cref/$2.sav"
}
# A board save: slots 0..N-1 bought and holding a 2, then the tray's levels.
save_board() { # N TRAY_LEVELS...
  python3 - "$@" <<'PY' | "$ORBISK_SAVE" write "$DATA/MainSaveLoad.dat"
import json, sys
n, tray = int(sys.argv[1]), [int(x) for x in sys.argv[2:]]
refs = [{"isFull": True, "level": 2, "isUnlocked": True, "ID": i} for i in range(n)]
refs += [{"isFull": True, "level": t, "isUnlocked": True, "ID": n + i} for i, t in enumerate(tray)]
print(json.dumps({"record": "MainSaveLoad", "SAVEVERSION": 1, "capacity": 64, "version": 100,
                  "SavedPlacementReferences": refs}))
PY
}
run() { # SECONDS DUMP [SCRIPT]
  local extra=()
  [ -n "${3:-}" ] && extra=(--script "$3")
  "$ORBISK" --headless --data-dir "$DATA" --seconds "$1" --seed 5 "${extra[@]}" --dump-state "$2"
}
level_of() { json_get "$1" "d['level']"; }

save_board 25 3 4 5 6
save_cref INT unlockLevel 20
save_cref INT speedUpgrade 8
save_cref INT addCardRank 30
save_cref DOUBLE money 1234.5
save_cref ULONG moneyReal 1234
save_cref DOUBLE levelEarnings 98765

run 4.5 "$WORK/complete.json"
expect_json "$WORK/complete.json" "d['level']['complete']" true
expect_json "$WORK/complete.json" "d['level']['panelShown']" true
expect_json "$WORK/complete.json" "[c['text'] for c in d['cards']]" '["Max", "Full"]'
# The play log sees the board complete as it comes back, and nothing bought.
expect_json "$WORK/complete.json" "[[c['level'], c['t'] < 3.2] for c in d['play']['complete']]" '[[0, true]]'
expect_json "$WORK/complete.json" "d['play']['purchases']" '[]'

# Back two hours later on the complete board: the panel of earnings while away comes first and the
# level's panel waits behind it (their buttons overlap); once that one is put away, the level's shows.
LATER=$(($(date +%s) + 7200))
cp -r "$DATA" "$WORK/later" && cp -r "$DATA" "$WORK/later2"
"$ORBISK" --headless --data-dir "$WORK/later" --seconds 4.5 --seed 5 --now "$LATER" --dump-state "$WORK/later.json"
python3 - "$WORK/later.json" "$WORK/collect.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["away"]["panel"]["open"] and d["level"]["complete"], (d["away"]["panel"], d["level"])
assert not d["level"]["panelShown"] and d["level"]["panelButton"] is None, d["level"]
button = d["away"]["panel"]["button"]
json.dump([{"t": 4.6, "tap": {"x": button["x"], "y": button["y"]}}], open(sys.argv[2], "w"))
PY
"$ORBISK" --headless --data-dir "$WORK/later2" --seconds 5.6 --seed 5 --now "$LATER" --script "$WORK/collect.json" \
  --dump-state "$WORK/collected.json"
expect_json "$WORK/collected.json" "[d['away']['panel']['open'], d['level']['panelShown']]" '[false, true]'
expect_json "$WORK/collected.json" "d['level']['currentLevelIndex']" 0

echo '[{"t": 4.0, "call": {"object": "LevelComplete", "op": "NextLevel"}}]' > "$WORK/next.json"
run 5 "$WORK/next.json.out" "$WORK/next.json"
python3 - "$WORK/next.json.out" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
lv = d["level"]
assert (lv["currentLevelIndex"], lv["savesOfLevel"], lv["complete"], lv["panelShown"]) == (1, 1, False, False), lv
assert lv["name"] == "Orbisk Board 2", lv
assert d["money"] == 0 and d["unlockCounter"] == 0, (d["money"], d["unlockCounter"])
assert [c["rank"] for c in d["cards"]] == [0, 0], d["cards"]
assert all(c["value"] == 0 for c in d["crefs"] if c["Id"] == "levelEarnings"), "earnings start afresh"
slots = [s for s in d["board"]["slots"] if s["kind"] == "normal"]
assert len(slots) == 30 and not any(s["full"] for s in slots), "a fresh board of 5 lines of 6"
assert sum(s["unlocked"] for s in slots) == 5, "only the first slot of each line is open"
print("next level: ok")
PY

# A restart keeps the new level and its fresh board.
run 3.5 "$WORK/again.json"
expect_json "$WORK/again.json" "d['level']['currentLevelIndex']" 1
expect_json "$WORK/again.json" "d['level']['name']" '"Orbisk Board 2"'
expect_json "$WORK/again.json" "len([s for s in d['board']['slots'] if s['kind'] == 'normal'])" 30

# Killed right after the new index was saved: the old level's board and money are still on disk.
save_board 30 3 4 5 6
save_cref DOUBLE money 777
save_cref INT currentLevelIndex 2
run 3.5 "$WORK/killed.json"
python3 - "$WORK/killed.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert (d["level"]["currentLevelIndex"], d["level"]["savesOfLevel"]) == (2, 2), d["level"]
assert d["money"] == 0, "the old level's money does not carry over"
assert not any(s["full"] for s in d["board"]["slots"] if s["kind"] == "normal"), "a fresh board"
assert len([s for s in d["board"]["slots"] if s["kind"] == "normal"]) == 36, "6 lines of 6"
print("killed mid-change: ok")
PY

# Past the last authored level (index 5) the next one is a board of its own, made from its index,
# dearer than the last authored one; a restart plays the same board.
save_cref INT currentLevelIndex 5
save_cref INT savesOfLevel 5
echo '[{"t": 4.0, "call": {"object": "GameManager", "op": "LoadNextLevel"}}]' > "$WORK/past.json"
run 3.5 "$WORK/last.json"
run 4.5 "$WORK/generated.json" "$WORK/past.json"
run 3.5 "$WORK/generated-again.json"
python3 - "$WORK/last.json" "$WORK/generated.json" "$WORK/generated-again.json" <<'PY'
import json, sys
last, a, b = (json.load(open(p)) for p in sys.argv[1:])
assert last["level"]["name"] == "Orbisk Board 6", last["level"]
assert (a["level"]["currentLevelIndex"], a["level"]["savesOfLevel"]) == (6, 6), a["level"]
assert a["level"]["name"] == "Orbisk Board 7", a["level"]
price = lambda d: min(u["price"] for u in d["unlocks"] if not u["unlocked"])
assert price(a) > price(last), (price(a), price(last))
assert (b["level"]["currentLevelIndex"], b["level"]["name"]) == (6, a["level"]["name"]), (a["level"], b["level"])
assert [s["id"] for s in b["board"]["slots"]] == [s["id"] for s in a["board"]["slots"]], "another board"
prices = lambda d: [(u["slot"], u["price"]) for u in d["unlocks"]]
assert prices(b) == prices(a), "other prices"
print("generated levels: ok")
PY
