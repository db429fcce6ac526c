#!/usr/bin/env bash
# Start-up spine: fresh data folder, restart, damaged saves, logo timing, bad input.
source "$(dirname "$0")/lib.sh"
DATA="$WORK/data"

# First run on an empty folder: logo, game scene, level; the legacy record and the save folder appear.
"$ORBISK" --headless --data-dir "$DATA" --seconds 4 --dump-state "$WORK/first.json"
expect_json "$WORK/first.json" "d['frames']" 240
expect_json "$WORK/first.json" "d['scene']['name']" '"Game"'
expect_json "$WORK/first.json" "d['level']['name']" '"Orbisk Board"'
expect_json "$WORK/first.json" "d['level']['currentLevelIndex']" 0
expect_json "$WORK/first.json" "d['targetFrameRate']" 60
expect_json "$WORK/first.json" "sorted(c['Id'] for c in d['crefs'] if c['kind']=='DOUBLE')" '["levelEarnings", "money"]'
[ -f "$DATA/TavelCore.dat" ] || fail "no /TavelCore.dat after the first run"
[ -d "$DATA/Cref" ] || fail "no /Cref/ folder after the first run"
[ "$("$ORBISK_SAVE" dump "$DATA/TavelCore.dat")" = '{"record":"SaveLoadSystem"}' ] || fail "TavelCore.dat content"

# The logo stays up for 3 seconds: at 2 s no level exists yet.
"$ORBISK" --headless --data-dir "$DATA" --seconds 2 --dump-state "$WORK/logo.json"
expect_json "$WORK/logo.json" "d['scene']['name']" '"Logo"'
expect_json "$WORK/logo.json" "d['level']['name']" null

# A saved value changed between runs is what the next run starts with.
echo '{"record":"CrefINTSaveReference","Value":9,"ID":"currentLevelIndex"}' |
  "$ORBISK_SAVE" write "$DATA/Cref/currentLevelIndex.sav"
before="$(cksum < "$DATA/TavelCore.dat")"
"$ORBISK" --headless --data-dir "$DATA" --seconds 4 --dump-state "$WORK/second.json"
expect_json "$WORK/second.json" "d['level']['currentLevelIndex']" 9
# Past the authored levels: the board generated for that index.
expect_json "$WORK/second.json" "d['level']['name']" '"Orbisk Board 10"'
[ "$(cksum < "$DATA/TavelCore.dat")" = "$before" ] || fail "the second run rewrote a readable TavelCore.dat"

# Damaged saves at start: the game runs on defaults and keeps the bad files aside.
printf 'garbage' > "$DATA/TavelCore.dat"
printf '{"not": "a save"}' > "$DATA/Cref/currentLevelIndex.sav"
"$ORBISK" --headless --data-dir "$DATA" --seconds 4 --dump-state "$WORK/damaged.json" 2> "$WORK/damaged.err"
expect_json "$WORK/damaged.json" "d['level']['currentLevelIndex']" 0
[ -f "$DATA/TavelCore.dat.corrupt" ] || fail "damaged TavelCore.dat not moved aside"
[ -f "$DATA/Cref/currentLevelIndex.sav.corrupt" ] || fail "damaged variable save not moved aside"
[ "$("$ORBISK_SAVE" dump "$DATA/TavelCore.dat")" = '{"record":"SaveLoadSystem"}' ] || fail "no fresh TavelCore.dat"
grep -q "TavelCore.dat" "$WORK/damaged.err" || fail "the damaged TavelCore.dat was not reported"
grep -q "currentLevelIndex.sav" "$WORK/damaged.err" || fail "the damaged variable save was not reported"

# Bad arguments and unreadable assets: non-zero exit, one line on stderr.
for args in "--frames" "--seconds abc" "--dt 0" "--bogus" "--seconds 1 --frames 2"; do
  # shellcheck disable=SC2086
  if "$ORBISK" --headless $args 2> "$WORK/err.txt"; then fail "orbisk $args succeeded"; fi
  [ "$(wc -l < "$WORK/err.txt")" -eq 1 ] || fail "orbisk $args did not print exactly one line"
done
mkdir -p "$WORK/assets"
cp -r "$ORBISK_SOURCE/assets/." "$WORK/assets/"
python3 - "$WORK/assets/game.json" <<'PY'
import json, sys
game = json.load(open(sys.argv[1]))
game["levels"] = [42]
json.dump(game, open(sys.argv[1], "w"))
PY
if "$ORBISK" --headless --data-dir "$DATA" --assets "$WORK/assets" 2> "$WORK/err.txt"; then fail "a bad game.json was accepted"; fi
grep -q "game.json: levels\[0\]: expected a non-empty string" "$WORK/err.txt" || fail "message: $(cat "$WORK/err.txt")"
if "$ORBISK" --headless --assets "$WORK/none" 2> "$WORK/err.txt"; then fail "a missing asset folder was accepted"; fi
[ "$(wc -l < "$WORK/err.txt")" -eq 1 ] || fail "missing assets: not one line"
echo "startup: ok"
