#!/usr/bin/env bash
# orbisk-save on real save files: dump → write gives the same bytes back,
# bad files and bad JSON exit 1 with one line on stderr, misuse exits 2.
source "$(dirname "$0")/lib.sh"
FIXTURES="$ORBISK_SOURCE/tests/fixtures/nrbf"

# expect_status CODE COMMAND...: runs COMMAND (stdin from $WORK/stdin if present), checks its exit status.
expect_status() {
  local want="$1" got=0
  shift
  "$@" < "${STDIN:-/dev/null}" > "$WORK/out" 2> "$WORK/err" || got=$?
  [ "$got" = "$want" ] || fail "$* exited $got, expected $want"
}

# Round trip: the JSON of a file, written back, is the same file.
for name in int_typical string_utf8 double_neg_zero transform_assorted board_null_entry board_100_cap_512 saveloadsystem; do
  "$ORBISK_SAVE" dump "$FIXTURES/$name.bin" > "$WORK/$name.json"
  [ "$(wc -l < "$WORK/$name.json")" = 1 ] || fail "$name: dump is not one line"
  "$ORBISK_SAVE" write "$WORK/$name.bin" < "$WORK/$name.json"
  cmp -s "$FIXTURES/$name.bin" "$WORK/$name.bin" || fail "$name: dump then write changed the bytes"
done

# Writing over an existing, longer save replaces it whole: no stale tail is left behind.
cp "$FIXTURES/string_20000_chars.bin" "$WORK/over.bin"
"$ORBISK_SAVE" write "$WORK/over.bin" < "$WORK/int_typical.json"
cmp -s "$FIXTURES/int_typical.bin" "$WORK/over.bin" || fail "write left bytes of the older file"

# A bad file is refused with one line naming it.
expect_status 1 "$ORBISK_SAVE" dump "$FIXTURES/bad/cyclic_reference.bin"
[ "$(wc -l < "$WORK/err")" = 1 ] || fail "bad file: expected one line on stderr"
grep -q "cyclic_reference.bin" "$WORK/err" || fail "bad file: the message does not name the file"
[ ! -s "$WORK/out" ] || fail "bad file: something was printed on stdout"
expect_status 1 "$ORBISK_SAVE" dump "$WORK/no-such-file.bin"

# JSON it cannot accept leaves the target alone.
cp "$FIXTURES/int_typical.bin" "$WORK/kept.bin"
echo '{"record":"CrefINTSaveReference","Value":"five","ID":"money"}' > "$WORK/bad.json"
STDIN="$WORK/bad.json" expect_status 1 "$ORBISK_SAVE" write "$WORK/kept.bin"
grep -q "Value" "$WORK/err" || fail "bad JSON: the message does not name the field"
cmp -s "$FIXTURES/int_typical.bin" "$WORK/kept.bin" || fail "bad JSON changed the target file"

# Misuse.
expect_status 2 "$ORBISK_SAVE"
expect_status 2 "$ORBISK_SAVE" dump
expect_status 2 "$ORBISK_SAVE" frobnicate "$WORK/kept.bin"
echo "ok"
