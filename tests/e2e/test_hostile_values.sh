#!/usr/bin/env bash
# Saves that decode but hold values the game cannot use (not a finite amount of
# money, a purchase counter or card rank outside its list) are reported with one
# line naming the file, kept aside, and replaced by the default; the whole-number
# money always follows the money.
source "$(dirname "$0")/lib.sh"

# Each case: file, record as orbisk-save JSON, a Python check on the dump `d`, whether the file is set aside.
n=0
while IFS='|' read -r file record check aside; do
  n=$((n + 1))
  data="$WORK/data-$n"
  mkdir -p "$data/Cref"
  echo "$record" | "$ORBISK_SAVE" write "$data/$file"
  "$ORBISK" --headless --data-dir "$data" --seconds 3.3 --dump-state "$WORK/d.json" 2>"$WORK/err" ||
    fail "case $n ($file): the run failed: $(cat "$WORK/err")"
  python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert $check, d" "$WORK/d.json" ||
    fail "case $n ($file $record): $check does not hold"
  if [ "$aside" = yes ]; then
    [ -f "$data/$file.corrupt" ] || fail "case $n ($file $record): not set aside"
    [ "$(grep -c "$file" "$WORK/err")" -eq 1 ] || fail "case $n: not one line naming $file: $(cat "$WORK/err")"
  else
    [ ! -e "$data/$file.corrupt" ] || fail "case $n ($file $record): set aside, but it was usable"
    [ ! -s "$WORK/err" ] || fail "case $n ($file $record): reported: $(cat "$WORK/err")"
  fi
done <<'CASES'
Cref/money.sav|{"record":"CrefDOUBLESaveReference","Value":"NaN","ID":"money"}|d["money"] == 0 and d["moneyReal"] == 0|yes
Cref/money.sav|{"record":"CrefDOUBLESaveReference","Value":"Infinity","ID":"money"}|d["money"] == 0 and d["moneyReal"] == 0|yes
Cref/money.sav|{"record":"CrefDOUBLESaveReference","Value":"-Infinity","ID":"money"}|d["money"] == 0|yes
Cref/money.sav|{"record":"CrefDOUBLESaveReference","Value":-5,"ID":"money"}|d["money"] == 0|yes
Cref/money.sav|{"record":"CrefDOUBLESaveReference","Value":1234.75,"ID":"money"}|d["money"] == 1234.75 and d["moneyReal"] == 1234|no
Cref/unlockLevel.sav|{"record":"CrefINTSaveReference","Value":-1,"ID":"unlockLevel"}|d["unlockCounter"] == 0|yes
Cref/unlockLevel.sav|{"record":"CrefINTSaveReference","Value":99999,"ID":"unlockLevel"}|d["unlockCounter"] == 0|yes
Cref/speedUpgrade.sav|{"record":"CrefINTSaveReference","Value":99,"ID":"speedUpgrade"}|[c["rank"] for c in d["cards"] if c["name"] == "speed"] == [0]|yes
Cref/addCardRank.sav|{"record":"CrefINTSaveReference","Value":-3,"ID":"addCardRank"}|[c["rank"] for c in d["cards"] if c["name"] == "add"] == [0]|yes
CASES

# Killed between the two money writes: the whole-number copy is behind. It follows the money at the next start.
data="$WORK/data-killed"
mkdir -p "$data/Cref"
echo '{"record":"CrefDOUBLESaveReference","Value":500.5,"ID":"money"}' | "$ORBISK_SAVE" write "$data/Cref/money.sav"
echo '{"record":"CrefULONGSaveReference","Value":7,"ID":"moneyReal"}' | "$ORBISK_SAVE" write "$data/Cref/moneyReal.sav"
"$ORBISK" --headless --data-dir "$data" --seconds 3.3 --dump-state "$WORK/d.json"
expect_json "$WORK/d.json" 'd["moneyReal"]' 500
[ "$("$ORBISK_SAVE" dump "$data/Cref/moneyReal.sav" | python3 -c 'import json,sys; print(json.load(sys.stdin)["Value"])')" = 500 ] ||
  fail "the corrected copy was not saved"
