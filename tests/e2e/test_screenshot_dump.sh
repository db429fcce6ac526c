#!/usr/bin/env bash
# One state dump for every runner: the window run (a screenshot run under a
# virtual display) plays the same frames as the headless run and dumps the
# same keys, haptics included; a dump that cannot be written fails the run
# with one line on stderr, in either runner.
source "$(dirname "$0")/lib.sh"
# Mesa's GL driver keeps allocations until exit (see test_screenshot.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Money saved beforehand, so a card press in the first second of play buys and vibrates.
SEED="$WORK/seed"
mkdir -p "$SEED/Cref"
echo '{"record":"CrefDOUBLESaveReference","Value":1000,"ID":"money"}' | "$ORBISK_SAVE" write "$SEED/Cref/money.sav"
echo '[{"t": 3.5, "card": {"name": "speed"}}, {"t": 3.6, "tap": {}}]' > "$WORK/card.json"
# Both runs are told the same time of day, so their clocks (and the last-seen time) agree too.
RUN=(--frames 240 --seed 2 --script "$WORK/card.json" --now 1700000000)

cp -r "$SEED" "$WORK/headless"
"$ORBISK" --headless --data-dir "$WORK/headless" "${RUN[@]}" --dump-state "$WORK/headless.json"
expect_json "$WORK/headless.json" "d['haptics']['count']" 1

# cannot_dump ARGS...: the run fails, and says why in one line.
cannot_dump() {
  local target="${*: -1}"
  if "$@" > /dev/full 2> "$WORK/err.txt"; then fail "$* succeeded"; fi
  [ "$(wc -l < "$WORK/err.txt")" -eq 1 ] || fail "$*: not one line: $(cat "$WORK/err.txt")"
  grep -q "cannot write the state dump" "$WORK/err.txt" || fail "$*: $(cat "$WORK/err.txt")"
  [ "$target" != "-" ] || return 0
  grep -qF "$target" "$WORK/err.txt" || fail "$*: the message does not name $target"
}

TARGETS=("$WORK/no/such/folder/state.json" "$WORK")
[ -w /dev/full ] && TARGETS+=(/dev/full -)
for target in "${TARGETS[@]}"; do
  cannot_dump "$ORBISK" --headless --data-dir "$WORK/fail" --frames 1 --dump-state "$target"
done

if [ -z "${ORBISK_HAS_WINDOW:-}" ]; then
  echo "screenshot dump: window part skipped, this build has no window"
  exit 0
fi

cp -r "$SEED" "$WORK/window"
"$ORBISK" --screenshot "$WORK/out.png" --data-dir "$WORK/window" "${RUN[@]}" --dump-state "$WORK/window.json" \
  > "$WORK/out.txt" || fail "the screenshot run failed: $(cat "$WORK/out.txt")"
python3 - "$WORK/headless.json" "$WORK/window.json" <<'PY'
import json, sys

def paths(value, at=""):
    """Every key path in a dump; list items share one path."""
    found = {at}
    if isinstance(value, dict):
        for key, item in value.items():
            found |= paths(item, f"{at}.{key}")
    elif isinstance(value, list):
        for item in value:
            found |= paths(item, f"{at}[]")
    return found

headless, window = (json.load(open(p)) for p in sys.argv[1:])
only_headless = sorted(paths(headless) - paths(window))
only_window = sorted(paths(window) - paths(headless))
assert not only_headless and not only_window, f"only headless: {only_headless}; only window: {only_window}"
# Same seed, same step, same script: the window plays exactly the headless game.
differ = [key for key in headless if headless[key] != window[key]]
assert not differ, f"the runs differ in {differ}"
PY
TARGETS=("$WORK/no/such/folder/state.json")
[ -w /dev/full ] && TARGETS+=(/dev/full)
for target in "${TARGETS[@]}"; do
  cannot_dump "$ORBISK" --screenshot "$WORK/x.png" --data-dir "$WORK/fail" --dump-state "$target"
done
echo "screenshot dump: ok"
