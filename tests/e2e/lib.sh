# Shared helpers of the end-to-end tests (sourced, not run).
set -euo pipefail
: "${ORBISK:?path of the orbisk binary}"
: "${ORBISK_SAVE:?path of the orbisk-save binary}"
: "${ORBISK_SOURCE:?source folder}"

# Each script works in a folder of its own, named as the unit tests name theirs (tests/TempDir.h):
# orbisk-e2e-<script>.XXXXXX under $TMPDIR or /tmp, so suites running at once never share one.
WORK="$(mktemp -d "${TMPDIR:-/tmp}/orbisk-e2e-$(basename "$0" .sh).XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# json_get FILE EXPR: prints the Python expression EXPR evaluated on the JSON in FILE (as `d`).
json_get() {
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(json.dumps(eval(sys.argv[2])))' "$1" "$2"
}

# expect_json FILE EXPR VALUE: fails unless EXPR on FILE prints VALUE (JSON text).
expect_json() {
  local got
  got="$(json_get "$1" "$2")"
  [ "$got" = "$3" ] || fail "$2 is $got, expected $3 (in $1)"
}

# cref_value FILE ID: the dumped value of the shared variable ID.
cref_value() {
  json_get "$1" "[c['value'] for c in d['crefs'] if c['Id']=='$2'][0]"
}
