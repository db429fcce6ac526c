#!/usr/bin/env bash
# Bad command lines, scripts and level files stop the run before it starts:
# one line on stderr, a non-zero exit, and nothing written to the data folder.
source "$(dirname "$0")/lib.sh"

mkfifo "$WORK/fifo"
mkdir "$WORK/folder"
script() { printf '%s' "$1" >"$WORK/script-$2.json"; echo "$WORK/script-$2.json"; }

# Each case: the arguments after --headless --data-dir DIR, and a word the message must contain.
n=0
while IFS='|' read -r args expected; do
  n=$((n + 1))
  data="$WORK/data-$n"
  # shellcheck disable=SC2086 # the arguments are split on purpose
  if "$ORBISK" --headless --data-dir "$data" $args >"$WORK/out" 2>"$WORK/err"; then
    fail "case $n ($args) ran; expected it to stop"
  fi
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "case $n ($args): not one line: $(cat "$WORK/err")"
  grep -q -- "$expected" "$WORK/err" || fail "case $n ($args): no '$expected' in: $(cat "$WORK/err")"
  [ ! -e "$data" ] || [ -z "$(ls -A "$data")" ] || fail "case $n ($args) wrote into the data folder: $(ls -R "$data")"
done <<CASES
--seconds 1e300|--seconds must lie in
--dt 1e-46|--dt must lie in
--frames 9223372036854775807|--frames must be at most
--seconds 5 --script $(script '[{"t":4,"tap":{"slott":3}}]' key)|no such key
--seconds 5 --script $(script '[{"t":4,"tapp":{"slot":3}}]' kind)|no such key
--seconds 5 --script $(script '[{"t":4,"tap":{"slot":3},"up":{}}]' two)|one event per entry
--seconds 5 --script $(script '[{"t":4,"tap":{"slot":9999}}]' slot)|no slot with id 9999
--seconds 5 --script $(script '[{"t":4,"buy":{"slot":25}}]' lock)|has no lock
--seconds 5 --script $(script '[{"t":9,"call":{"object":"Nope","op":"SpawnNewNumber"}}]' object)|no object 'Nope'
--seconds 5 --script $(script '[{"t":9,"call":{"object":"NumberTable","op":"Nope"}}]' op)|has no operation 'Nope'
--seconds 5 --script /dev/zero|a regular file
--seconds 5 --script $WORK/fifo|a regular file
--seconds 5 --script $WORK/folder|a regular file
--seconds 5 --level /dev/zero|a regular file
CASES
