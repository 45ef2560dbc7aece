#!/usr/bin/env bash
# The long soak: parcel-city-sim under the address and undefined-behaviour sanitizers (the
# asan-soak preset: the asan preset's sanitizers at -O1, so a game day takes well under an
# hour), autoplay and the random tapper on three seeds each, with each run's memory sampled
# while it plays. Passes when every run exits 0 (no crash, no sanitizer report, no
# invariant violation).
#
#   tools/soak.sh [--hours H] [--seeds "1 2 3"] [--modes "autoplay tapper"] [--jobs N]
#                 [--every SECONDS] [--build DIR] [--out DIR]
#
# Defaults: 24 game hours per run, seeds 1 2 3, both players, all six runs at once, a memory
# sample every 10 s of wall time, the asan-soak build folder, results in <build>/soak. Each run
# leaves in <out>/<mode>-<seed>/ its report (report.txt), its stderr (stderr.txt), its wall
# time (wall.txt) and its memory samples (rss.csv: wall seconds, resident kB); the summary
# prints per run the game hours played, wall time, resident size at a tenth, half and the end
# of the run and its peak, and the orders delivered, so growth after the fleet stops growing
# stands out.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOURS=24
SEEDS="1 2 3"
MODES="autoplay tapper"
JOBS=6
EVERY=10
BUILD="$ROOT/build/asan-soak"
OUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --hours) HOURS="$2"; shift 2 ;;
    --seeds) SEEDS="$2"; shift 2 ;;
    --modes) MODES="$2"; shift 2 ;;
    --jobs) JOBS="$2"; shift 2 ;;
    --every) EVERY="$2"; shift 2 ;;
    --build) BUILD="$2"; shift 2 ;;
    --out) OUT="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
case "$HOURS" in ''|*[!0-9.]*) echo "soak.sh: --hours must be a number" >&2; exit 2 ;; esac
case "$EVERY" in ''|*[!0-9.]*) echo "soak.sh: --every must be a number of seconds" >&2; exit 2 ;; esac
for mode in $MODES; do
  case "$mode" in autoplay|tapper) ;; *) echo "soak.sh: --modes takes autoplay and tapper, not '$mode'" >&2; exit 2 ;; esac
done
case "$JOBS" in ''|*[!0-9]*|0) echo "soak.sh: --jobs must be a whole number above 0" >&2; exit 2 ;; esac

if [ "$BUILD" = "$ROOT/build/asan-soak" ] && [ ! -f "$BUILD/build.ninja" ]; then
  (cd "$ROOT" && cmake --preset asan-soak >/dev/null) || exit 2
fi
cmake --build "$BUILD" --target parcel-city-sim >/dev/null || { echo "soak.sh: build failed" >&2; exit 2; }
SIM="$BUILD/app/sim/parcel-city-sim"
MINUTES="$(awk -v h="$HOURS" 'BEGIN { printf "%g", h * 60 }')"
[ -n "$OUT" ] || OUT="$BUILD/soak"
mkdir -p "$OUT"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

run_one() {
  # run_one MODE SEED: one run with its memory sampled; writes its exit status to status.txt.
  local mode="$1" seed="$2" dir="$OUT/$1-$2"
  rm -rf "$dir" && mkdir -p "$dir"
  local start=$SECONDS
  "$SIM" --seed "$seed" --minutes "$MINUTES" "--$mode" >"$dir/report.txt" 2>"$dir/stderr.txt" &
  local pid=$!
  echo "wall_seconds,rss_kb" >"$dir/rss.csv"
  while kill -0 "$pid" 2>/dev/null; do
    local rss
    rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)"
    [ -n "$rss" ] && echo "$((SECONDS - start)),$rss" >>"$dir/rss.csv"
    sleep "$EVERY"
  done
  wait "$pid"
  echo $? >"$dir/status.txt"
  echo $((SECONDS - start)) >"$dir/wall.txt"
}

echo "soak: $HOURS game hours per run, seeds $SEEDS, $MODES, $SIM"
running=0
for mode in $MODES; do
  for seed in $SEEDS; do
    run_one "$mode" "$seed" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
done
wait

failed=0
printf '%-14s %6s %6s %8s %10s %10s %10s %10s %10s\n' run status hours wall "rss@10%" "rss@50%" "rss@end" \
  "peak" delivered
for mode in $MODES; do
  for seed in $SEEDS; do
    dir="$OUT/$mode-$seed"
    status="$(cat "$dir/status.txt" 2>/dev/null || echo '?')"
    [ "$status" = 0 ] || failed=$((failed + 1))
    figures="$(awk -F, 'NR > 1 { rss[n++] = $2; if ($2 > peak) peak = $2 }
      END { if (n == 0) { print "- - - -"; exit }
            printf "%.1fMB %.1fMB %.1fMB %.1fMB", rss[int(n / 10)] / 1024, rss[int(n / 2)] / 1024,
                   rss[n - 1] / 1024, peak / 1024 }' "$dir/rss.csv")"
    hours="$(awk '/game minutes/ { for (i = 1; i < NF; i++) if ($(i + 1) == "game") { printf "%.2f", $i / 60; exit } }' \
      "$dir/report.txt")"
    delivered="$(awk '/^ *orders:/ { for (i = 1; i < NF; i++) if ($(i + 1) == "delivered,") { print $i; exit } }' \
      "$dir/report.txt")"
    wall="$(cat "$dir/wall.txt" 2>/dev/null || echo '?')"
    # shellcheck disable=SC2086
    printf '%-14s %6s %6s %7ss %10s %10s %10s %10s %10s\n' "$mode-$seed" "$status" "${hours:--}" "$wall" $figures \
      "${delivered:--}"
    if [ "$status" != 0 ]; then
      tail -n 5 "$dir/stderr.txt" | sed 's/^/    /'
      grep VIOLATION "$dir/report.txt" | sed 's/^/    /'
    fi
  done
done
[ "$failed" -eq 0 ] && echo "soak passed" || echo "soak FAILED: $failed runs"
exit "$failed"
