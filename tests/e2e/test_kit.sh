#!/usr/bin/env bash
# The kit level: a tap takes the start cover away, five clicks win the counter
# level (one with Left Shift held pays 100), R opens the leaderboard, which
# books the level's 1500 into the total and slides the player's row up to its
# new place in about 6.25 s. The merge game's own levels show no "kit" key, and
# the recording hand (--hand) follows the mouse over any level.
source "$(dirname "$0")/lib.sh"
LEVEL="$ORBISK_SOURCE/assets/levels/kit.json"
cat > "$WORK/script.json" <<'JSON'
[{"t": 3.5, "tap": {"x": 270, "y": 600}},
 {"t": 3.8, "tap": {"x": 120, "y": 450}},
 {"t": 4.0, "keyDown": "leftshift"},
 {"t": 4.1, "tap": {"x": 420, "y": 480}},
 {"t": 4.2, "keyUp": "leftshift"},
 {"t": 4.4, "tap": {"x": 150, "y": 600}},
 {"t": 4.6, "tap": {"x": 400, "y": 620}},
 {"t": 4.8, "tap": {"x": 270, "y": 540}},
 {"t": 5.0, "key": "r"}]
JSON
run() { # SECONDS DUMP
  "$ORBISK" --headless --data-dir "$WORK/data-$1" --level "$LEVEL" --seconds "$1" --seed 3 \
    --script "$WORK/script.json" --dump-state "$2"
}

run 5.2 "$WORK/revealed.json"
run 11.0 "$WORK/sliding.json"
run 11.5 "$WORK/settled.json"
python3 - "$WORK/revealed.json" "$WORK/sliding.json" "$WORK/settled.json" <<'PY'
import json, sys
revealed, sliding, settled = (json.load(open(p)) for p in sys.argv[1:])
k = revealed["kit"]
assert not k["startCover"], "the first tap takes the cover away"
assert k["counter"] == 5 and k["won"] and not k["counterEnabled"], k
assert k["money"] == 100, "one click with Left Shift held: " + str(k["money"])
board = k["leaderboard"]
assert board["shown"] and board["animating"], board
assert k["levelScore"] == 0 and k["totalScore"] == 1500 and k["bestScore"] == 1500, k
assert board["oldRank"] == 175 and board["newRank"] < board["oldRank"], board
assert k["liveCoins"] > 0 and k["floatingTexts"] > 0, "the clicks threw coins and texts"

assert sliding["kit"]["leaderboard"]["animating"], "still sliding 6 s after R"
b = settled["kit"]["leaderboard"]
assert not b["animating"] and b["animationsFinished"] == 1, b
new = b["newRank"]
rows = b["rows"]
players = [r for r in rows if r["player"]]
assert players == [{"rank": new, "name": "YOU", "score": 1500, "scoreText": "1500", "player": True}], players
ranks = [r["rank"] for r in rows]
at = ranks.index(new)
assert rows[at - 1]["score"] > 1500 >= rows[at + 1]["score"], rows[at - 1:at + 2]
assert ranks[:at] == list(range(new - 4, new)), "four rows above the new place"
# 72 places up: 24 rows after the new place, then the 24 before the old one, then the old place and four.
assert ranks[at + 1:] == list(range(new + 1, new + 25)) + list(range(151, 180)), ranks
assert settled["kit"]["liveCoins"] == 0 and settled["kit"]["floatingTexts"] == 0
PY

# The recording hand shows over any level: held on the merge board it sits on the finger (in canvas
# units, half the pixels of the 540 x 1170 screen, y up), and plays its press and release.
echo '[{"t": 3.3, "down": {"x": 200, "y": 900}}, {"t": 3.4, "up": {"x": 200, "y": 900}}]' > "$WORK/tap.json"
"$ORBISK" --headless --data-dir "$WORK/game" --seconds 3.5 --hand --script "$WORK/tap.json" \
  --dump-state "$WORK/game.json"
expect_json "$WORK/game.json" "'kit' in d" false
expect_json "$WORK/game.json" "d['hand']['recentTriggers']" '["HStart", "HEnd"]'
expect_json "$WORK/game.json" "d['hand']['position']" '[400.0, 540.0]'
"$ORBISK" --headless --data-dir "$WORK/game" --seconds 3.5 --dump-state "$WORK/plain.json"
expect_json "$WORK/plain.json" "'hand' in d" false
echo "kit: ok"
