#!/usr/bin/env bash
# First launch, settings and feedback as the dump shows them: a fresh save is
# shown the drag, a placement moves the guide on to the tap and then to the new
# piece card, and a restart never brings the drag or the tap back; the settings' switches, flipped with the finger, come back after a
# restart; switched off, a whole drag, merge and tap plays no sound and no
# vibration, while switched on the same moves do.
source "$(dirname "$0")/lib.sh"
SCRIPTS="$(dirname "$0")/data"

# A fresh save: the hand shows the drag once the tray's piece is there.
"$ORBISK" --headless --data-dir "$WORK/fresh" --seconds 3.6 --seed 3 --dump-state "$WORK/fresh.json"
expect_json "$WORK/fresh.json" 'd["ui"]["tutorial"]["step"]' '"drag"'
expect_json "$WORK/fresh.json" 'd["ui"]["tutorial"]["hand"]["motion"]' '"drag"'

# The drag and a tap: the guide waits for the new piece card, and a restart shows no drag or tap.
"$ORBISK" --headless --data-dir "$WORK/fresh" --seconds 6 --seed 3 --script "$SCRIPTS/drag_and_tap.json" \
  --dump-state "$WORK/played.json"
expect_json "$WORK/played.json" 'd["ui"]["tutorial"]["step"]' '"card"'
expect_json "$WORK/played.json" '[s for s in d["ui"]["sounds"]["recent"] if s != "payout"]' '["pickUp", "place"]'
expect_json "$WORK/played.json" 'd["ui"]["sounds"]["played"]["payout"] > 0' 'true'
expect_json "$WORK/played.json" 'd["ui"]["coins"]["thrown"] > 0' 'true'
expect_json "$WORK/played.json" 'd["haptics"]["last"]' '"soft"'
"$ORBISK" --headless --data-dir "$WORK/fresh" --seconds 4 --seed 3 --dump-state "$WORK/back.json"
expect_json "$WORK/back.json" 'd["ui"]["tutorial"]["step"]' '"card"'
expect_json "$WORK/back.json" 'd["ui"]["tutorial"]["hand"] in (None, ) or d["ui"]["tutorial"]["hand"]["motion"] == "tap"' 'true'

# A restart right after the placement, during the tap hint: the tap does not come back, the card is ahead.
"$ORBISK" --headless --data-dir "$WORK/early" --seconds 4.0 --seed 3 --script "$SCRIPTS/drag_and_tap.json" \
  --dump-state "$WORK/early.json"
expect_json "$WORK/early.json" 'd["ui"]["tutorial"]["step"]' '"tap"'
"$ORBISK" --headless --data-dir "$WORK/early" --seconds 4 --seed 3 --dump-state "$WORK/early-back.json"
expect_json "$WORK/early-back.json" 'd["ui"]["tutorial"]["step"]' '"card"'

# The settings with the finger: the gear, both switches, close. Where they are comes from the dump.
centre() { json_get "$1" "[round(r['x'] + r['width'] / 2) if '$3' == 'x' else round(r['y'] + r['height'] / 2) for r in [d['ui']['controls']['$2']]][0]"; }
gear_x="$(centre "$WORK/back.json" settings x)"; gear_y="$(centre "$WORK/back.json" settings y)"
echo "[{\"t\": 3.5, \"tap\": {\"x\": $gear_x, \"y\": $gear_y}}]" > "$WORK/open.json"
"$ORBISK" --headless --data-dir "$WORK/peek" --seconds 3.6 --script "$WORK/open.json" --dump-state "$WORK/open-state.json"
expect_json "$WORK/open-state.json" 'd["ui"]["panels"]' '{"confirmImport": false, "help": false, "settings": true}'
python3 - "$WORK/open-state.json" "$gear_x" "$gear_y" > "$WORK/switch.json" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))["ui"]["controls"]
at = lambda r: {"x": round(r["x"] + r["width"] / 2), "y": round(r["y"] + r["height"] / 2)}
print(json.dumps([{"t": 3.5, "tap": {"x": int(sys.argv[2]), "y": int(sys.argv[3])}},
                  {"t": 3.7, "tap": at(c["sound"])}, {"t": 3.9, "tap": at(c["vibration"])},
                  {"t": 4.1, "tap": at(c["close"])}]))
PY
"$ORBISK" --headless --data-dir "$WORK/fresh" --seconds 4.3 --script "$WORK/switch.json" --dump-state "$WORK/off.json"
expect_json "$WORK/off.json" 'd["ui"]["switches"]' '{"sound": false, "vibration": false}'
expect_json "$WORK/off.json" 'd["ui"]["panels"]["settings"]' 'false'
"$ORBISK" --headless --data-dir "$WORK/fresh" --seconds 3.5 --dump-state "$WORK/off-back.json"
expect_json "$WORK/off-back.json" 'd["ui"]["switches"]' '{"sound": false, "vibration": false}'

# Quiet when switched off, and not when switched on: the same merges and taps on the merge level.
quiet="$WORK/quiet"
mkdir -p "$quiet/Cref"
for id in soundOn hapticsOn; do
  echo "{\"record\": \"CrefBOOLSaveReference\", \"ID\": \"$id\", \"Value\": false}" | "$ORBISK_SAVE" write "$quiet/Cref/$id.sav"
done
"$ORBISK" --headless --data-dir "$quiet" --seconds 7.5 --seed 1 --level "$SCRIPTS/merge_level.json" \
  --script "$SCRIPTS/merge.json" --dump-state "$WORK/quiet.json"
"$ORBISK" --headless --data-dir "$WORK/loud" --seconds 7.5 --seed 1 --level "$SCRIPTS/merge_level.json" \
  --script "$SCRIPTS/merge.json" --dump-state "$WORK/loud.json"
expect_json "$WORK/quiet.json" '[d["ui"]["sounds"]["count"], d["haptics"]["count"], d["ui"]["switches"]]' \
  '[0, 0, {"sound": false, "vibration": false}]'
expect_json "$WORK/loud.json" '"merge" in d["ui"]["sounds"]["recent"] and d["haptics"]["count"] > 0' 'true'
expect_json "$WORK/loud.json" 'd["tray"]' "$(json_get "$WORK/quiet.json" 'd["tray"]')"
echo "feel: ok"
