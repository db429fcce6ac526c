#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs them.
#
#   scripts/fuzz.sh quick [TARGET...]   about 30 s of each target, all at once (the test command)
#   scripts/fuzz.sh long  [TARGET...]   at least 10 million executions of each, one target at a time
#
# TARGET is a name under fuzz/corpus/ (nrbf_reader, save_json, level_description, input_script,
# game_saves); without one, every target runs. Settings from the environment:
#   ORBISK_FUZZ_SECONDS  seconds per target in a quick run (30)
#   ORBISK_FUZZ_RUNS     executions per target in a long run (10000000)
#   ORBISK_FUZZ_PROCS    processes at a time (6: the machine is shared)
#
# Seeds come from fuzz/corpus/<target> and are never written to; fuzz/dict/<target>.dict, where
# there is one, gives the fuzzer the words of the file format. A quick run grows a corpus of its
# own in a temporary folder; a long run keeps its corpus in fuzz/corpus-long/<target> (not in git),
# so a second long run starts where the first ended. Inputs that fail land in
# build/fuzz/findings/<target>/; the script then fails, naming them.
set -euo pipefail
cd "$(dirname "$0")/.."

MODE="${1:-}"
if [ "$MODE" != quick ] && [ "$MODE" != long ]; then
  echo "usage: scripts/fuzz.sh quick|long [TARGET...]" >&2
  exit 2
fi
shift
SECONDS_EACH="${ORBISK_FUZZ_SECONDS:-30}"
RUNS_EACH="${ORBISK_FUZZ_RUNS:-10000000}"
PROCS="${ORBISK_FUZZ_PROCS:-6}"
# A game takes milliseconds; an input still running after this is a hang.
PER_INPUT_TIMEOUT=10
# Saves and level files of the game are a few kB; this leaves room to grow.
MAX_LEN=8192

TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do TARGETS+=("$(basename "$dir")"); done
fi

scripts/configure.sh fuzz >/dev/null
cmake --build --preset fuzz -j "$PROCS" >/dev/null

ROOT="$PWD"
BIN="$ROOT/build/fuzz/fuzz"
FINDINGS="$ROOT/build/fuzz/findings"
# The game targets keep scratch data folders there; memory is faster than the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# Shorter allocation stacks: a game allocates a lot, and recording 30 frames per allocation
# costs more time than the rest of the sanitizer. Reproduce a finding without it for full stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=8}"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# fuzz TARGET CORPUS LOG FLAGS...: one libFuzzer run over CORPUS, seeded from fuzz/corpus/TARGET.
fuzz() {
  local target="$1" corpus="$2" log="$3"
  shift 3
  mkdir -p "$corpus" "$FINDINGS/$target"
  local dict=()
  if [ -f "$ROOT/fuzz/dict/$target.dict" ]; then dict=(-dict="$ROOT/fuzz/dict/$target.dict"); fi
  "$BIN/fuzz_$target" -max_len="$MAX_LEN" -timeout="$PER_INPUT_TIMEOUT" -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$FINDINGS/$target/" "$@" "$corpus" "$ROOT/fuzz/corpus/$target" >"$log" 2>&1
}

# report TARGET STATUS LOG...: prints a target's executions; on failure, the log's tail.
report() {
  local target="$1" status="$2"
  shift 2
  local runs
  runs="$(cat "$@" | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')"
  if [ "$status" -eq 0 ]; then
    printf '  %-18s ok, %s executions\n' "$target" "$runs"
    return 0
  fi
  printf '  %-18s FAILED (exit %s) after %s executions; findings in %s\n' "$target" "$status" "$runs" \
    "$FINDINGS/$target"
  for log in "$@"; do grep -E -A 30 '^==[0-9]+==|^SUMMARY|deadly signal|broken|ERROR: libFuzzer' "$log" |
    head -n 60 || true; done
  return 1
}

if [ "$MODE" = quick ]; then
  echo "== fuzz: ${SECONDS_EACH} s of each target, ${PROCS} at a time"
  failed=0
  for ((first = 0; first < ${#TARGETS[@]}; first += PROCS)); do
    batch=("${TARGETS[@]:first:PROCS}")
    pids=()
    for target in "${batch[@]}"; do
      fuzz "$target" "$WORK/$target" "$WORK/$target.log" -max_total_time="$SECONDS_EACH" &
      pids+=($!)
    done
    for i in "${!batch[@]}"; do
      status=0
      wait "${pids[$i]}" || status=$?
      report "${batch[$i]}" "$status" "$WORK/${batch[$i]}.log" || failed=1
    done
  done
  exit "$failed"
fi

echo "== fuzz: ${RUNS_EACH} executions of each target, ${PROCS} processes"
failed=0
for target in "${TARGETS[@]}"; do
  corpus="$ROOT/fuzz/corpus-long/$target"
  logs="$WORK/$target"
  mkdir -p "$logs"
  start="$(date +%s)"
  status=0
  # -jobs: that many independent runs, -workers of them at once, sharing the corpus folder.
  (cd "$logs" && fuzz "$target" "$corpus" "$logs/main.log" -jobs="$PROCS" -workers="$PROCS" \
    -runs="$(((RUNS_EACH + PROCS - 1) / PROCS))") || status=$?
  seconds=$(($(date +%s) - start))
  mkdir -p "$ROOT/build/fuzz/logs/$target"
  cp "$logs"/fuzz-*.log "$ROOT/build/fuzz/logs/$target/"
  report "$target" "$status" "$logs"/fuzz-*.log || failed=1
  echo "    ${seconds} s"
  { grep -h '^games played' "$logs"/fuzz-*.log || true; } | awk '{s += $3} END {if (NR) print "    games played: " s}'
  # The jobs each add what is new to them; a merge keeps one input per feature, for the next run.
  echo "    corpus $(find "$corpus" -type f | wc -l) files ($(du -sh "$corpus" | cut -f1)) before the merge"
  rm -rf "$corpus.merged"
  mkdir -p "$corpus.merged"
  if "$BIN/fuzz_$target" -merge=1 -max_len="$MAX_LEN" -timeout="$PER_INPUT_TIMEOUT" "$corpus.merged" "$corpus" \
    >"$ROOT/build/fuzz/logs/$target/merge.log" 2>&1; then
    rm -rf "$corpus"
    mv "$corpus.merged" "$corpus"
  else
    echo "    the merge failed: see build/fuzz/logs/$target/merge.log"
    failed=1
  fi
  echo "    corpus $(find "$corpus" -type f | wc -l) files ($(du -sh "$corpus" | cut -f1))"
done
exit "$failed"
