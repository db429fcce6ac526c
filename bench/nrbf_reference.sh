#!/usr/bin/env bash
# Sets our save serializer beside the .NET one on the same record: the board
# save with 1000 slots, written and read back (bench_nrbf's
# BM_ReadWriteBoard1000 against bench/NrbfReference.cs under Mono), on one
# core, and prints both times and their ratio.
#
#   bench/nrbf_reference.sh [--install] [--core N] [--rounds N]
#
# --install  installs mono-runtime and mono-mcs with apt-get when they are missing
# --core N   the core both runs are pinned to (default 2)
# --rounds N write + read rounds of the .NET run (default 3000)
#
# Needs the dev build's bench_nrbf (cmake --preset dev && cmake --build --preset dev).
set -euo pipefail
cd "$(dirname "$0")/.."

install=0
core=2
rounds=3000
while [ $# -gt 0 ]; do
  case "$1" in
    --install) install=1 ;;
    --core) core="$2"; shift ;;
    --rounds) rounds="$2"; shift ;;
    *) echo "usage: bench/nrbf_reference.sh [--install] [--core N] [--rounds N]" >&2; exit 2 ;;
  esac
  shift
done

if ! command -v mono >/dev/null || ! command -v mcs >/dev/null; then
  if [ "$install" = 1 ]; then
    apt-get install -y --no-install-recommends mono-runtime mono-mcs
  else
    echo "nrbf_reference.sh: mono and mcs are missing; run with --install to get them" >&2
    exit 1
  fi
fi
bench=build/dev/bench/bench_nrbf
if [ ! -x "$bench" ]; then
  echo "nrbf_reference.sh: $bench is missing; build the dev preset first" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orbisk-bench-nrbf.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The assembly is named after the game's, as the classes of its saves are filed under it.
mcs -nologo -optimize+ -out:"$work/Orbisk.exe" bench/NrbfReference.cs

pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$core"); fi
ours=$("${pin[@]}" "$bench" --benchmark_filter=BM_ReadWriteBoard1000 --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median/ {print $3}')  # microseconds
reference=$("${pin[@]}" mono "$work/Orbisk.exe" "$rounds" | awk '/us_per_write_read/ {print $2}')
awk -v ours="$ours" -v ref="$reference" 'BEGIN {
  printf "board save, 1000 slots, write + read: ours %.1f us, .NET (Mono) %.1f us, ratio %.1fx\n",
         ours, ref, ref / ours }'
