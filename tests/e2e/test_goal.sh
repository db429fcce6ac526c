#!/usr/bin/env bash
# The goal display on a seeded board: the corner names the level and counts
# the slots bought and the lines complete; a drag that fills a line's open
# slots raises the "Line full" banner with what a full line is worth.
source "$(dirname "$0")/lib.sh"

# The goal in sight: the corner counts slots bought and lines complete; the first time a line's open
# slots are all full, the banner says what that is worth.
python3 - "$ORBISK" "$ORBISK_SAVE" "$WORK" <<'PY'
import json, os, subprocess, sys
orbisk, save_tool, work = sys.argv[1:]
folder = os.path.join(work, "goal")
os.makedirs(os.path.join(folder, "Cref"), exist_ok=True)
rows = ["98765", "8765.", "7654#", "6543#", "5####"]
slots = [{"isFull": c.isdigit(), "level": int(c) if c.isdigit() else -1, "isUnlocked": c != "#", "ID": l * 5 + i}
         for l, row in enumerate(rows) for i, c in enumerate(row)]
slots += [{"isFull": k == 0, "level": 3 if k == 0 else -1, "isUnlocked": True, "ID": 25 + k} for k in range(4)]
subprocess.run([save_tool, "write", os.path.join(folder, "MainSaveLoad.dat")], check=True, input=json.dumps(
    {"record": "MainSaveLoad", "SAVEVERSION": 1, "capacity": 32, "version": 29, "SavedPlacementReferences": slots}).encode())
subprocess.run([save_tool, "write", os.path.join(folder, "Cref", "unlockLevel.sav")], check=True, input=json.dumps(
    {"record": "CrefINTSaveReference", "Value": 13, "ID": "unlockLevel"}).encode())
script = os.path.join(folder, "drag.json")
json.dump([{"t": 4.0, "down": {"slot": 25}}, {"t": 4.3, "move": {"slot": 9}}, {"t": 4.6, "up": {"slot": 9}}],
          open(script, "w"))
def run(seconds, *extra):
    out = os.path.join(folder, "state.json")
    subprocess.run([orbisk, "--headless", "--data-dir", folder, "--seconds", str(seconds), "--seed", "1",
                    "--dump-state", out, *extra], check=True, stdout=subprocess.DEVNULL)
    return json.load(open(out))["goal"]
before = run(3.8)
assert before == {"title": "Level 1", "slots": "19/25", "lines": "Lines 1/5", "stars": "", "banner": None}, before
after = run(5.0, "--script", script)
assert after["lines"] == "Lines 2/5" and after["banner"] == "Line full: \u00d72", after
print("goal: ok")
PY
