#!/usr/bin/env bash
# Runs every fuzz target for a while, a few at a time, and prints executions, corpus size and
# crash files per target. New inputs go to a scratch folder; the committed corpus is only read.
# The fuzzers run at the lowest priority so that builds on the same machine keep their pace.
#
#   fuzz/run-all.sh [SECONDS=600] [AT_ONCE=5] [BUILD=build/fuzz-clang] [OUT=/tmp/parcel-fuzz]
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-600}"
AT_ONCE="${2:-5}"
BUILD="${3:-$ROOT/build/fuzz-clang}"
OUT="${4:-/tmp/parcel-fuzz}"
mkdir -p "$OUT"

run_one() {
  local name="$1"
  local bin="$BUILD/fuzz/fuzz_$name"
  mkdir -p "$OUT/$name" "$OUT/$name-artifacts"
  # -fork=1: one worker process, started again after a crash, so one crash does not end the run.
  nice -n 19 "$bin" "$OUT/$name" "$ROOT/fuzz/corpus/$name" -max_total_time="$SECONDS_EACH" \
    -artifact_prefix="$OUT/$name-artifacts/" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    >"$OUT/$name.log" 2>&1
}

names=()
for src in "$ROOT"/fuzz/fuzz_*.cpp; do
  n="$(basename "$src" .cpp)"
  names+=("${n#fuzz_}")
done

running=0
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$AT_ONCE" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-20s %12s %8s %8s\n' target executions corpus crashes
for name in "${names[@]}"; do
  execs="$(grep -oE '^#[0-9]+' "$OUT/$name.log" | tail -n 1 | tr -d '#')"
  corpus="$(find "$OUT/$name" -type f | wc -l)"
  crashes="$(find "$OUT/$name-artifacts" -type f | wc -l)"
  printf '%-20s %12s %8s %8s\n' "$name" "${execs:-?}" "$corpus" "$crashes"
done
