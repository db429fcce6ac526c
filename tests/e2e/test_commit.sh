#!/usr/bin/env bash
# A purchase or a payment for time away reaches the disk whole. The purchase counter follows the
# slots the board save has bought, whatever its own file says; and a session killed just before
# each of its saves takes effect (scripts/kill_sweep.py: earnings while away, both cards, two
# slots, the board completed and the next level) always comes back with goods, counter, ranks,
# money and stars that agree.
source "$(dirname "$0")/lib.sh"
: "${ORBISK_KILL_SHIM:?path of the kill_before_rename preload}"
DATA="$WORK/data"
T=1700000000

save_cref() { # KIND ID VALUE [DATA]
  echo "{\"record\":\"Cref$1SaveReference\",\"Value\":$3,\"ID\":\"$2\"}" | "$ORBISK_SAVE" write "${4:-$DATA}/Cref/$2.sav"
}
mkdir -p "$DATA/Cref"
save_cref DOUBLE money 1000
save_cref ULONG moneyReal 1000
echo '[{"t": 3.5, "buy": {"slot": 1}}]' > "$WORK/buy.json"
"$ORBISK" --headless --data-dir "$DATA" --now "$T" --seconds 4 --script "$WORK/buy.json" --dump-state "$WORK/bought.json"
expect_json "$WORK/bought.json" "d['unlockCounter']" 1
price="$(json_get "$WORK/bought.json" "[u['price'] for u in d['unlocks'] if u['slot'] == 2][0]")"

# The counter saved ahead of the board (a kill between the two saves, on an older build) or behind it.
for counter in 2 0 7; do
  cp -r "$DATA" "$WORK/c$counter"
  save_cref INT unlockLevel "$counter" "$WORK/c$counter"
  "$ORBISK" --headless --data-dir "$WORK/c$counter" --now "$T" --seconds 3.2 --dump-state "$WORK/c$counter.json" \
    2> "$WORK/c$counter.err"
  [ ! -s "$WORK/c$counter.err" ] || fail "counter $counter: the start complained: $(cat "$WORK/c$counter.err")"
  expect_json "$WORK/c$counter.json" "d['unlockCounter']" 1
  expect_json "$WORK/c$counter.json" "[u['price'] for u in d['unlocks'] if u['slot'] == 2][0]" "$price"
  saved="$("$ORBISK_SAVE" dump "$WORK/c$counter/Cref/unlockLevel.sav")"
  case "$saved" in *'"Value":1,'*) ;; *) fail "counter $counter: the counter file holds $saved" ;; esac
done

mkdir -p "$WORK/sweep"
python3 "$ORBISK_SOURCE/scripts/kill_sweep.py" --orbisk "$ORBISK" --save-tool "$ORBISK_SAVE" \
  --shim "$ORBISK_KILL_SHIM" --work "$WORK/sweep" --jobs "${ORBISK_JOBS:-4}" || fail "the kill sweep found disagreements"
echo "commit: ok"
