#!/usr/bin/env bash
# What lasts between boards: a complete board's panel offers its stars (a
# star per full line, more for high pieces, and stars for the money left on
# it); its button banks them in "/Progress.dat" before the next level starts,
# and every payout of the next level is richer by them. The reward is earned
# once: a run that stopped after the reward was banked but before the level
# changed shows the same reward again and banks nothing more. A restart keeps
# the stars; a damaged record is set aside and the game plays on without.
source "$(dirname "$0")/lib.sh"
DATA="$WORK/data"
mkdir -p "$DATA/Cref"

save_cref() { # KIND ID VALUE
  echo "{\"record\":\"Cref$1SaveReference\",\"Value\":$3,\"ID\":\"$2\"}" | "$ORBISK_SAVE" write "$DATA/Cref/$2.sav"
}
# The first board complete: 25 slots, line N's pieces all of level LEVELS[N], then the tray.
save_complete_board() { # LEVELS...
  python3 - "$@" <<'PY' | "$ORBISK_SAVE" write "$DATA/MainSaveLoad.dat"
import json, sys
levels = [int(x) for x in sys.argv[1:]]
refs = [{"isFull": True, "level": levels[i // 5], "isUnlocked": True, "ID": i} for i in range(25)]
refs += [{"isFull": True, "level": t, "isUnlocked": True, "ID": 25 + i} for i, t in enumerate((3, 4, 5, 6))]
print(json.dumps({"record": "MainSaveLoad", "SAVEVERSION": 1, "capacity": 64, "version": 100,
                  "SavedPlacementReferences": refs}))
PY
}
run() { # SECONDS DUMP [SCRIPT] [DATA]
  local extra=()
  [ -n "${3:-}" ] && extra=(--script "$3")
  "$ORBISK" --headless --data-dir "${4:-$DATA}" --seconds "$1" --seed 5 "${extra[@]}" --dump-state "$2"
}

# Lines topped by 9, 8, 5, 4 and 2: stars 3 + 3 + 2 + 1 + 1 = 10 for the lines.
save_complete_board 9 8 5 4 2
save_cref INT unlockLevel 20
save_cref INT speedUpgrade 8
save_cref INT addCardRank 30
save_cref DOUBLE money 0
save_cref ULONG moneyReal 0
save_cref DOUBLE levelEarnings 98765
cp -r "$DATA" "$WORK/before"

run 4.5 "$WORK/offer.json"
python3 - "$WORK/offer.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["level"]["panelShown"], d["level"]
lasting = d["lasting"]
assert (lasting["levelsCompleted"], lasting["stars"], lasting["multiplier"]) == (0, 0, 1.0), lasting
assert lasting["panel"]["stars"].startswith("+") and "\u2605" in lasting["panel"]["stars"], lasting["panel"]
print("offer:", lasting["panel"])
PY

echo '[{"t": 4.0, "call": {"object": "LevelComplete", "op": "NextLevel"}}]' > "$WORK/next.json"
run 5 "$WORK/next.out.json" "$WORK/next.json"
python3 - "$WORK/offer.json" "$WORK/next.out.json" <<'PY'
import json, sys
offer, d = (json.load(open(p)) for p in sys.argv[1:])
lasting = d["lasting"]
assert d["level"]["currentLevelIndex"] == 1, d["level"]
assert lasting["levelsCompleted"] == 1 and lasting["lastLineStars"] == 10, lasting
assert lasting["stars"] == lasting["lastLineStars"] + lasting["lastMoneyStars"], lasting
assert offer["lasting"]["panel"]["stars"] == "+%d \u2605" % lasting["stars"] or \
    offer["lasting"]["panel"]["stars"].startswith("+%d \u2605" % lasting["stars"]), (offer["lasting"], lasting)
assert abs(lasting["multiplier"] - (1 + 0.03 * lasting["stars"])) < 1e-6, lasting
assert lasting["totalEarned"] >= 98765, lasting
print("banked:", lasting["stars"], "stars")
PY
"$ORBISK_SAVE" dump "$DATA/Progress.dat" | python3 -c '
import json, sys
r = json.load(sys.stdin)
assert r["record"] == "LastingProgress" and r["levelsCompleted"] == 1 and r["stars"] == 10, r'

# Money left on the board turns into stars as well: one for the first price-scale, one per doubling.
cp -r "$WORK/before" "$WORK/rich"
echo '{"record":"CrefDOUBLESaveReference","Value":1e12,"ID":"money"}' | "$ORBISK_SAVE" write "$WORK/rich/Cref/money.sav"
echo '{"record":"CrefULONGSaveReference","Value":1000000000000,"ID":"moneyReal"}' |
  "$ORBISK_SAVE" write "$WORK/rich/Cref/moneyReal.sav"
run 5 "$WORK/rich.json" "$WORK/next.json" "$WORK/rich"
python3 - "$WORK/rich.json" <<'PY'
import json, sys
lasting = json.load(open(sys.argv[1]))["lasting"]
assert lasting["lastLineStars"] == 10 and lasting["lastMoneyStars"] > 0, lasting
print("money left:", lasting["lastMoneyStars"], "stars")
PY

# Stopped after the reward was banked, before the level index moved: the old board and its index are
# on disk with the new record. The panel offers the banked reward again; its button banks nothing more.
cp "$DATA/Progress.dat" "$WORK/progress.dat"
rm -rf "$DATA" && cp -r "$WORK/before" "$DATA" && cp "$WORK/progress.dat" "$DATA/Progress.dat"
run 5 "$WORK/again.json" "$WORK/next.json"
python3 - "$WORK/next.out.json" "$WORK/again.json" <<'PY'
import json, sys
first, again = (json.load(open(p))["lasting"] for p in sys.argv[1:])
assert again["levelsCompleted"] == 1 and again["stars"] == first["stars"], (first, again)
print("earned once: ok")
PY

# Every payout of the next board is richer by the stars: the same play on level 2 with and without them.
for with_stars in 0 1; do
  mkdir -p "$WORK/pay$with_stars/Cref"
  python3 - <<'PY' | "$ORBISK_SAVE" write "$WORK/pay$with_stars/MainSaveLoad.dat"
import json
refs = [{"isFull": i % 6 < 3, "level": 7 if i % 6 < 3 else -1, "isUnlocked": i % 6 < 3, "ID": i} for i in range(30)]
print(json.dumps({"record": "MainSaveLoad", "SAVEVERSION": 1, "capacity": 64, "version": 40,
                  "SavedPlacementReferences": refs}))
PY
  for id_value in "currentLevelIndex 1" "savesOfLevel 1" "unlockLevel 10"; do
    set -- $id_value
    echo "{\"record\":\"CrefINTSaveReference\",\"Value\":$2,\"ID\":\"$1\"}" | "$ORBISK_SAVE" write "$WORK/pay$with_stars/Cref/$1.sav"
  done
  if [ "$with_stars" = 1 ]; then
    echo '{"record":"LastingProgress","levelsCompleted":1,"stars":10,"lastLineStars":10,"lastMoneyStars":0,"totalEarned":0,"bestLine":0,"merges":0,"secondsPlayed":0}' |
      "$ORBISK_SAVE" write "$WORK/pay$with_stars/Progress.dat"
  fi
  run 20 "$WORK/pay$with_stars.json" "" "$WORK/pay$with_stars"
done
python3 - "$WORK/pay0.json" "$WORK/pay1.json" <<'PY'
import json, sys
plain, starred = (json.load(open(p)) for p in sys.argv[1:])
assert plain["money"] > 0, plain["money"]
assert abs(starred["money"] - 1.3 * plain["money"]) <= 0.01 * plain["money"], (plain["money"], starred["money"])
print("payouts 1.3x with 10 stars: ok")
PY

# A damaged record is set aside: the game starts without stars and says so, nothing else is lost.
printf 'not a record' > "$WORK/pay1/Progress.dat"
run 4 "$WORK/damaged.json" "" "$WORK/pay1"
expect_json "$WORK/damaged.json" "[d['lasting']['stars'], d['lasting']['multiplier'], d['level']['currentLevelIndex']]" '[0, 1.0, 1]'
ls "$WORK/pay1" | grep -q '^Progress.dat.' || fail "the damaged record was not kept aside"

# Merges and the time played last too. The merge script makes two merges; the count is on disk by
# the end of the frame of each, and the time played with it and every few seconds (so a stop loses
# at most those few seconds). A second run, on a fresh board with the record kept, adds to both.
SCRIPTS="$ORBISK_SOURCE/tests/e2e/data"
for round in 1 2; do
  if [ "$round" = 2 ]; then
    mv "$WORK/merges/Progress.dat" "$WORK/progress.kept" && rm -rf "$WORK/merges"
    mkdir -p "$WORK/merges" && mv "$WORK/progress.kept" "$WORK/merges/Progress.dat"
  fi
  "$ORBISK" --headless --data-dir "$WORK/merges" --seconds 7.5 --seed 1 --level "$SCRIPTS/merge_level.json" \
    --script "$SCRIPTS/merge.json" --dump-state "$WORK/merges$round.json"
  "$ORBISK_SAVE" dump "$WORK/merges/Progress.dat" > "$WORK/merges$round.record"
done
python3 - "$WORK/merges1.record" "$WORK/merges2.record" "$WORK/merges2.json" <<'PY'
import json, sys
first, second = (json.load(open(p)) for p in sys.argv[1:3])
shown = json.load(open(sys.argv[3]))["lasting"]
assert first["merges"] == 2 and second["merges"] == 4, (first, second)
# 7.5 s a run and the logo's 3 s not counted: 4.5 s of play a run, on disk up to the last merge.
assert 0 < first["secondsPlayed"] <= 4.55 and first["secondsPlayed"] < second["secondsPlayed"], (first, second)
assert shown["merges"] == 4 and abs(shown["secondsPlayed"] - first["secondsPlayed"] - 4.5) < 0.05, (first, shown)
print("merges and time played: ok")
PY
