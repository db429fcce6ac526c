#!/usr/bin/env bash
# The folder-layer check passes on the real tree and fails on a copy of it
# with an upward include, and on one with a cycle between folders that
# share a layer (the board model may hold such cycles; others may not).
source "$(dirname "$0")/lib.sh"
CHECK="$ORBISK_SOURCE/scripts/check_layers.py"

# (the real tree is checked by the test command itself)

# Each case: includes to add to a copy of src/ (file=header, separated by ;) and what the check must say.
while IFS='|' read -r additions expected; do
  tree="$WORK/src-case"
  rm -rf "$tree"
  cp -r "$ORBISK_SOURCE/src" "$tree"
  IFS=';' read -ra pairs <<<"$additions"
  for pair in "${pairs[@]}"; do
    mkdir -p "$(dirname "$tree/${pair%%=*}")"
    echo "#include \"${pair#*=}\"" >>"$tree/${pair%%=*}"
  done
  if python3 "$CHECK" "$tree" 2>"$WORK/err"; then fail "$additions passed the check"; fi
  grep -q "$expected" "$WORK/err" || fail "$additions: no '$expected' in: $(cat "$WORK/err")"
done <<'CASES'
board/Line.cpp=economy/MoneyGainer.h|board/ includes economy/, a higher layer
cref/Crefs.cpp=core/GameManager.h|cref/ includes core/, a higher layer
conveyor/ConveyorManager.h=kit/Cycle.h;kit/Cycle.h=conveyor/ConveyorManager.h|cycle between folders of one layer: conveyor -> kit -> conveyor
CASES

# The board model may hold cycles: a slot, its piece and its drag handle know each other.
tree="$WORK/src-case"
rm -rf "$tree"
cp -r "$ORBISK_SOURCE/src" "$tree"
echo '#include "input/Draggable.h"' >>"$tree/board/Line.cpp"
echo '#include "board/Line.h"' >>"$tree/input/Draggable.cpp"
python3 "$CHECK" "$tree" >/dev/null 2>&1 || fail "a cycle inside the board model was refused"
