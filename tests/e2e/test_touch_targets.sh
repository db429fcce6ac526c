#!/usr/bin/env bash
# Touch targets on a seeded board, through the real camera and input path:
# every part of a drawn price tag, and a fingertip's square around its
# centre, buys the slot (or refuses it with the refusal feedback when the
# money is short); a press on an empty bought slot beside a lock buys
# nothing; and the away panel's button, lying over a lock, only collects:
# neither its press nor a hold on it reaches the board beneath.
source "$(dirname "$0")/lib.sh"

python3 - "$ORBISK" "$ORBISK_SAVE" "$WORK" <<'PY'
import json, os, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

orbisk, save_tool, work = sys.argv[1:]
T = 1700000000
# Half the side of the least touch target, in headless pixels (one point each), less a pixel.
HALF_TARGET = 21
# Presses land this far inside a tag's drawn edge.
INSET = 2

def board(folder, rows, money, unlocks, last_seen=None):
    os.makedirs(os.path.join(folder, "Cref"), exist_ok=True)
    width = len(rows[0])
    slots = [{"isFull": c.isdigit(), "level": int(c) if c.isdigit() else -1, "isUnlocked": c != "#",
              "ID": line * width + i} for line, row in enumerate(rows) for i, c in enumerate(row)]
    slots += [{"isFull": False, "level": -1, "isUnlocked": True, "ID": len(slots) + k} for k in range(4)]
    records = {
        "MainSaveLoad.dat": {"record": "MainSaveLoad", "SAVEVERSION": 1, "capacity": 32, "version": 29,
                             "SavedPlacementReferences": slots},
        "Cref/money.sav": {"record": "CrefDOUBLESaveReference", "Value": money, "ID": "money"},
        "Cref/moneyReal.sav": {"record": "CrefULONGSaveReference", "Value": int(money), "ID": "moneyReal"},
        "Cref/unlockLevel.sav": {"record": "CrefINTSaveReference", "Value": unlocks, "ID": "unlockLevel"},
    }
    if last_seen is not None:
        records["Cref/lastSeen.sav"] = {"record": "CrefLONGSaveReference", "Value": last_seen, "ID": "lastSeen"}
    for name, record in records.items():
        subprocess.run([save_tool, "write", os.path.join(folder, name)], input=json.dumps(record).encode(),
                       check=True)

def run(name, rows, money, unlocks, events, seconds, now=None, last_seen=None):
    folder = os.path.join(work, name)
    board(os.path.join(folder, "data"), rows, money, unlocks, last_seen)
    script = os.path.join(folder, "script.json")
    json.dump(events, open(script, "w"))
    out = os.path.join(folder, "state.json")
    cmd = [orbisk, "--headless", "--data-dir", os.path.join(folder, "data"), "--seconds", str(seconds),
           "--seed", "1", "--script", script, "--dump-state", out]
    if now is not None:
        cmd += ["--now", str(now)]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    return json.load(open(out))

# Every line full but its last slot, whose price ("$56.0M") widens its tag well past the slot.
LATE = ["9876#", "8765#", "7654#", "6543#", "5432#"]
look = run("look", LATE, 1e8, 15, [], 4.5)
tags = {p["slot"]: p["badge"] for p in look["ui"]["prices"]}
# The purchase counter follows the slots the board save has bought.
BOUGHT = look["unlockCounter"]
assert BOUGHT == 15, BOUGHT
assert len(tags) == 5, tags

def points(b):
    cx, cy = b["x"] + b["w"] / 2, b["y"] + b["h"] / 2
    left, right = b["x"] + INSET, b["x"] + b["w"] - INSET
    top, bottom = b["y"] + INSET, b["y"] + b["h"] - INSET
    return {"centre": (cx, cy), "left edge": (left, cy), "right edge": (right, cy), "top edge": (cx, top),
            "bottom edge": (cx, bottom), "right quarter": (cx + b["w"] / 4, cy),
            "target corner, top left": (cx - HALF_TARGET, cy - HALF_TARGET),
            "target corner, bottom right": (cx + HALF_TARGET, cy + HALF_TARGET),
            "target corner, top right": (cx + HALF_TARGET, cy - HALF_TARGET)}

def tap(x, y, t=4.0):
    return [{"t": t, "tap": {"x": x, "y": y}}]

# (case name, slot, where, money, expected purchases, expected haptic)
cases = []
for slot in (4, 14, 24):
    for where, _ in points(tags[slot]).items():
        cases.append((f"slot {slot} {where}", slot, where, 1e8, BOUGHT + 1, "soft"))
        cases.append((f"slot {slot} {where}, money short", slot, where, 5, BOUGHT, "refusal"))

def check(case):
    name, slot, where, money, purchases, haptic = case
    x, y = points(tags[slot])[where]
    s = run(name.replace(" ", "_").replace(",", ""), LATE, money, BOUGHT, tap(x, y), 4.5)
    bought = [u["slot"] for u in s["unlocks"] if u["unlocked"] and u["slot"] in tags]
    assert s["unlockCounter"] == purchases, (name, (x, y), s["unlockCounter"])
    assert s["haptics"]["last"] == haptic, (name, (x, y), s["haptics"])
    if purchases == BOUGHT + 1:
        assert bought == [slot], (name, "bought", bought)
    return name

with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
    done = list(pool.map(check, cases))
print(f"tags: {len(done)} presses did what the tag says")

# A press on an empty bought slot right beside a revealed lock buys nothing.
BESIDE = ["98.#", "876.", "7654", "6543"]
look = run("beside-look", BESIDE, 1e6, 10, [], 4.5)
slot_rects = {p["slot"]: p["badge"] for p in look["ui"]["prices"]}
assert 3 in slot_rects, slot_rects
tag = slot_rects[3]
# The empty bought slot 2 lies just left of slot 3's tag.
beside = run("beside", BESIDE, 1e6, 10, tap(tag["x"] - HALF_TARGET, tag["y"] + tag["h"] / 2), 4.5)
assert beside["unlockCounter"] == look["unlockCounter"], ("a press on the bought slot beside a lock bought it", beside["unlockCounter"])

# The away panel's button over a lock: a press collects, a hold collects, neither buys.
AWAY = ["9876.", "8765.", "7654.", "6543.", "5####"]
probe = run("away-look", AWAY, 1e5, 14, [], 3.5, now=T + 7200, last_seen=T)
button = probe["away"]["panel"]["button"]
assert probe["away"]["panel"]["open"] and button, probe["away"]
under = [p["badge"] for p in probe["ui"]["prices"] if p["slot"] == 21][0]
x, y = under["x"] + under["w"] / 2, under["y"] + under["h"] / 2
assert abs(y - button["y"]) < 40, ("the lock lies under the button", under, button)
for name, events in (("press", tap(x, y, 3.6)),
                     ("hold", [{"t": 3.6, "down": {"x": x, "y": y}}, {"t": 4.4, "up": {"x": x, "y": y}}])):
    s = run(f"away-{name}", AWAY, 1e5, 14, events, 5.0, now=T + 7200, last_seen=T)
    assert s["away"]["panel"]["open"] is False, (name, "the button closed the panel")
    assert s["unlockCounter"] == probe["unlockCounter"], (name, "the press bought the lock beneath", s["unlockCounter"])
    assert s["money"] >= 1e5 + s["away"]["paidThisRun"], (name, s["money"])
    assert s["carried"] in (None, False, {}) or not s["carried"], (name, "picked a piece up", s["carried"])
print("away: the button takes its presses and holds")
PY

