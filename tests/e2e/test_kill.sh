#!/usr/bin/env bash
# A killed game never leaves a broken save: run a long scripted session in
# real time, kill -9 it at varied moments, and read back every save file.
source "$(dirname "$0")/lib.sh"
SCRIPTS="$(dirname "$0")/data"
DATA="$WORK/data"
ROUNDS="${ORBISK_KILL_ROUNDS:-12}"

check_saves() {
  local f
  while IFS= read -r -d '' f; do
    case "$f" in *.corrupt) fail "a save was set aside after a kill: $f" ;; esac
    "$ORBISK_SAVE" dump "$f" > /dev/null 2> "$WORK/err.txt" || fail "unreadable after a kill: $f ($(cat "$WORK/err.txt"))"
  done < <(find "$DATA" -type f \( -name '*.sav' -o -name '*.dat' \) -print0)
}

for round in $(seq 1 "$ROUNDS"); do
  # A tiny fixed step makes the 40 s script take a few real seconds: thousands of frames, many saves.
  "$ORBISK" --headless --data-dir "$DATA" --seconds 40 --dt 0.0001 --seed "$round" \
    --script "$SCRIPTS/long_session.json" > /dev/null 2>&1 &
  pid=$!
  # Kill at a different moment every round, most of them while saves are being written.
  sleep "$(( (round * 7) % 3 )).$(( (round * 37) % 9 + 1 ))"
  kill -9 "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  check_saves
  # Leftover temporary files from a kill are harmless and are replaced by the next write.
done
[ -f "$DATA/MainSaveLoad.dat" ] || fail "no board save was ever written"
[ -f "$DATA/Cref/money.sav" ] || fail "no money was ever saved"
"$ORBISK" --headless --data-dir "$DATA" --seconds 4 --dump-state "$WORK/after.json" 2> "$WORK/after.err"
[ ! -s "$WORK/after.err" ] || fail "the game complained after the kills: $(cat "$WORK/after.err")"
echo "kill: ok ($ROUNDS rounds)"
