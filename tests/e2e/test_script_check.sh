#!/usr/bin/env bash
# The script check rehearses the level the saves are at: on a player's level 2, a script that buys
# one of that level's own locks is accepted (level 0 has no such slot) and plays. The rehearsal's
# scratch folders that a kill left behind are removed at the next start; one in use by another run,
# and one just being made, are left alone.
source "$(dirname "$0")/lib.sh"
DATA="$WORK/data"
export TMPDIR="$WORK/tmp"
mkdir -p "$DATA/Cref" "$TMPDIR"
save_int() { # ID VALUE
  echo "{\"record\":\"CrefINTSaveReference\",\"Value\":$2,\"ID\":\"$1\"}" | "$ORBISK_SAVE" write "$DATA/Cref/$1.sav"
}
save_int currentLevelIndex 2
save_int savesOfLevel 2
echo '{"record":"CrefDOUBLESaveReference","Value":100000,"ID":"money"}' | "$ORBISK_SAVE" write "$DATA/Cref/money.sav"
echo '{"record":"CrefULONGSaveReference","Value":100000,"ID":"moneyReal"}' | "$ORBISK_SAVE" write "$DATA/Cref/moneyReal.sav"
echo '[{"t": 3.5, "buy": {"slot": 31}}]' > "$WORK/buy.json"

# Left by earlier runs: killed mid-rehearsal (lock file, nobody holds it), killed before its lock
# file existed (an hour old), one being made right now (no lock file yet) and one in use.
for name in kill00 early0 fresh0 busy00; do mkdir "$TMPDIR/orbisk-script-check.$name"; done
touch "$TMPDIR/orbisk-script-check.kill00/.in-use" "$TMPDIR/orbisk-script-check.busy00/.in-use"
touch -d '1 hour ago' "$TMPDIR/orbisk-script-check.early0"
mkdir "$TMPDIR/orbisk-script-check.other" # not our pattern: six characters after the dot
exec 9> "$TMPDIR/orbisk-script-check.busy00/.in-use" # held by this script until it ends
flock 9

"$ORBISK" --headless --data-dir "$DATA" --seconds 4 --script "$WORK/buy.json" --dump-state "$WORK/out.json" \
  2> "$WORK/err.txt" || fail "the script was refused: $(cat "$WORK/err.txt")"
expect_json "$WORK/out.json" "d['level']['currentLevelIndex']" 2
expect_json "$WORK/out.json" "[u['unlocked'] for u in d['unlocks'] if u['slot'] == 31][0]" true

for gone in kill00 early0; do
  [ ! -e "$TMPDIR/orbisk-script-check.$gone" ] || fail "the stale rehearsal folder $gone was left"
done
for kept in fresh0 busy00 other; do
  [ -d "$TMPDIR/orbisk-script-check.$kept" ] || fail "the rehearsal folder $kept was removed"
done
[ "$(find "$TMPDIR" -maxdepth 1 -name 'orbisk-script-check.*' | wc -l)" -eq 3 ] ||
  fail "the check left a folder of its own: $(ls "$TMPDIR")"
echo "script check: ok"
