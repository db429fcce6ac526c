#!/usr/bin/env bash
# A killed game never leaves a broken save and never loses money it had saved. One scripted
# session is timed first; then the same session is played again and again on one data
# folder, killed with -9 at another fraction of that length each round, and every save file
# is read back after each kill. The session buys nothing: a purchase saves the lower money
# before the slot it paid for, so money lost to a kill inside a purchase is not a save fault.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C # EPOCHREALTIME and awk with a decimal point
SCRIPTS="$(dirname "$0")/data"
DATA="$WORK/data"
ROUNDS="${ORBISK_KILL_ROUNDS:-40}"
SESSION_SECONDS=40 # the script's last event is at 39.7 s
# A killed round asks for far more game time than the session, so it is still running at any
# moment the timed session predicts, however loaded the machine is.
KILLED_RUN_SECONDS=100000
# The kills spread over this part of the session: from just after start-up to near its end.
FIRST_KILL=0.05
LAST_KILL=0.95

# The scripted session at the game's own frame time; each run adds its seed and length.
SESSION=("$ORBISK" --headless --data-dir "$DATA" --script "$SCRIPTS/long_session.json")

running() { # PID: alive and not yet a zombie
  local stat
  stat="$(cat "/proc/$1/stat" 2> /dev/null)" || return 1
  stat="${stat##*) }"
  [ "${stat%% *}" != Z ]
}

saved() { # NAME DEFAULT: the value saved in Cref/NAME.sav, DEFAULT while there is no such file
  local f="$DATA/Cref/$1.sav"
  if [ ! -f "$f" ]; then
    echo "$2"
    return
  fi
  # orbisk-save prints one line, {"record":...,"Value":V,"ID":...}; sed is cheaper than python here.
  local value
  value="$("$ORBISK_SAVE" dump "$f" | sed -n 's/.*"Value":\([^,}]*\).*/\1/p')"
  [ -n "$value" ] || fail "no value in $f"
  echo "$value"
}

check_saves() {
  local f
  while IFS= read -r -d '' f; do
    case "$f" in *.corrupt) fail "a save was set aside after a kill: $f" ;; esac
    "$ORBISK_SAVE" dump "$f" > /dev/null 2> "$WORK/err.txt" || fail "unreadable after a kill: $f ($(cat "$WORK/err.txt"))"
  done < <(find "$DATA" -type f \( -name '*.sav' -o -name '*.dat' \) -print0)
}

start="$EPOCHREALTIME"
"${SESSION[@]}" --seed 0 --seconds "$SESSION_SECONDS" > /dev/null 2> "$WORK/session.err" || fail "the session failed: $(cat "$WORK/session.err")"
length="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')"
check_saves
[ -f "$DATA/MainSaveLoad.dat" ] || fail "the session wrote no board save"
[ -f "$DATA/Cref/money.sav" ] || fail "the session saved no money"

money="$(saved money 0)"
first_money="$money"
for round in $(seq 1 "$ROUNDS"); do
  at="$(awk -v l="$length" -v r="$round" -v n="$ROUNDS" -v a="$FIRST_KILL" -v b="$LAST_KILL" \
    'BEGIN { printf "%.4f", l * (a + (b - a) * (r - 0.5) / n) }')"
  "${SESSION[@]}" --seed "$round" --seconds "$KILLED_RUN_SECONDS" > /dev/null 2> "$WORK/round.err" &
  pid=$! # the game itself: a simple command in the background is exec'd, no shell in between
  sleep "$at"
  running "$pid" || fail "round $round: the game ended before its kill at ${at}s: $(cat "$WORK/round.err")"
  status=0
  { kill -9 "$pid" && wait "$pid"; } 2> /dev/null || status=$? # no "Killed" notice from bash
  [ "$status" -eq 137 ] || fail "round $round: the game exited with $status, not by the kill"
  [ ! -s "$WORK/round.err" ] || fail "round $round: the game complained: $(cat "$WORK/round.err")"
  check_saves
  now="$(saved money 0)"
  awk -v a="$now" -v b="$money" 'BEGIN { exit !(a >= b) }' ||
    fail "round $round: the saved money went from $money back to $now (killed at ${at}s of ${length}s)"
  money="$now"
done

"$ORBISK" --headless --data-dir "$DATA" --seconds 4 --dump-state "$WORK/after.json" 2> "$WORK/after.err"
[ ! -s "$WORK/after.err" ] || fail "the game complained after the kills: $(cat "$WORK/after.err")"
awk -v a="$(json_get "$WORK/after.json" "d['money']")" -v b="$money" 'BEGIN { exit !(a >= b) }' ||
  fail "the game came back with less money than was saved ($money)"
echo "kill: ok ($ROUNDS kills over a ${length}s session; saved money $first_money, then $money)"
