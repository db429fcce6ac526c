#!/usr/bin/env bash
# A game moves between two data folders through its save code: the settings'
# export button writes orbisk-save.txt next to the data folder, and
# `--import-save FILE` puts it into another folder before the game starts.
# The second folder then holds the same saves, byte for byte (but for the
# last-seen time, which becomes the moment of the import), and plays on
# exactly as the first. A damaged or hostile code stops the run with one line
# and leaves the folder as it was.
source "$(dirname "$0")/lib.sh"
SCRIPTS="$ORBISK_SOURCE/tests/e2e/data"
T=1700000000
A="$WORK/a/data"
B="$WORK/b/data"

# A session with purchases and cards, then the settings' export button.
python3 - "$SCRIPTS/progress.json" > "$WORK/play_and_export.json" <<'PY'
import json, sys
events = json.load(open(sys.argv[1]))
end = max(e["t"] for e in events) + 0.5
print(json.dumps(events + [{"t": end, "call": {"object": "Settings", "op": "ExportSave"}}]))
PY
# The run ends with the export's frame: nothing it earns later is in the code.
EXPORT_AT="$(python3 -c 'import json,sys; print(max(e["t"] for e in json.load(open(sys.argv[1]))) + 0.02)' "$WORK/play_and_export.json")"
"$ORBISK" --headless --data-dir "$A" --seconds "$EXPORT_AT" --seed 2 --now "$T" --script "$WORK/play_and_export.json" \
  > "$WORK/export.out"
CODE="$WORK/a/orbisk-save.txt"
grep -qx "orbisk: exported the save code to $CODE" "$WORK/export.out" || fail "export said: $(cat "$WORK/export.out")"
grep -q '^ORBISK1:' "$CODE" || fail "no save code in $CODE"

# Into a folder that already holds another game: every save is the exported one.
"$ORBISK" --headless --data-dir "$B" --seconds 4 --seed 9 --now "$T" > /dev/null
"$ORBISK" --headless --data-dir "$B" --import-save "$CODE" --frames 1 --now "$T" > "$WORK/import.out"
grep -qx "orbisk: imported the save code in $CODE into $B" "$WORK/import.out" || fail "import said: $(cat "$WORK/import.out")"
# The last-seen time becomes the import's moment, and the record of a pending change is the old
# game's own (a code never carries it).
files() { (cd "$1" && find . -type f ! -name 'lastSeen.sav' ! -name 'Commit.dat' | sort); }
[ "$(files "$A")" = "$(files "$B")" ] || fail "the folders hold other files: $(diff <(files "$A") <(files "$B"))"
for f in $(files "$A"); do cmp -s "$A/$f" "$B/$f" || fail "$f differs after the import"; done

# Both play on alike from there.
for side in a b; do
  "$ORBISK" --headless --data-dir "$WORK/$side/data" --seconds 8 --seed 4 --now "$T" --dump-state "$WORK/$side.json"
done
python3 - "$WORK/a.json" "$WORK/b.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
assert a["money"] > 0 and a["unlockCounter"] > 0, (a["money"], a["unlockCounter"])
for key in ("money", "moneyReal", "unlockCounter", "board", "tray", "level"):
    assert a[key] == b[key], (key, a[key], b[key])
assert [c["rank"] for c in a["cards"]] == [c["rank"] for c in b["cards"]], (a["cards"], b["cards"])
for key in ("stars", "levelsCompleted", "merges"):
    assert a["lasting"][key] == b["lasting"][key], (key, a["lasting"], b["lasting"])
print("the imported game plays on as the exported one: money", b["money"])
PY

# A code the game refuses: exit 1, one line naming the option and why, not a byte changed.
snapshot() { (cd "$B" && find . -type f | sort | xargs sha256sum); }
before="$(snapshot)"
refused() { # WHAT CODE_FILE REASON
  if "$ORBISK" --headless --data-dir "$B" --import-save "$2" --frames 1 > "$WORK/refused.out" 2> "$WORK/refused.err"; then
    fail "$1: the run went on"
  fi
  [ "$(wc -l < "$WORK/refused.err")" = 1 ] || fail "$1: not one line: $(cat "$WORK/refused.err")"
  grep -q "^orbisk: --import-save $2: .*$3" "$WORK/refused.err" || fail "$1: said $(cat "$WORK/refused.err")"
  [ "$(snapshot)" = "$before" ] || fail "$1: the folder changed"
}
python3 - "$CODE" "$WORK/changed.txt" <<'PY'
import sys
code = open(sys.argv[1]).read().strip()
middle = len(code) // 2
open(sys.argv[2], "w").write(code[:middle] + ("A" if code[middle] != "A" else "B") + code[middle + 1:])
PY
refused "one character changed" "$WORK/changed.txt" "checksum"
head -c 200 "$CODE" > "$WORK/cut.txt"
refused "a cut code" "$WORK/cut.txt" "checksum\|cut short"
printf 'hello' > "$WORK/hello.txt"
refused "not a code" "$WORK/hello.txt" "not a save code"
refused "no such file" "$WORK/missing.txt" "cannot read"
echo "import save: ok"
