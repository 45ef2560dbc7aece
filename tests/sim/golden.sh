#!/usr/bin/env bash
# golden.sh check|update SIM GOLDEN: the event log of seed 1 over 10 game minutes of autoplay.
# "check" compares a fresh run with GOLDEN; "update" rewrites GOLDEN. A change that alters
# gameplay changes this log: regenerate it on purpose with tools/update_golden.sh.
set -euo pipefail
mode="$1" sim="$2" golden="$3"
tmp="$(mktemp)"
trap 'rm -f "$tmp" "$tmp.err"' EXIT
if ! "$sim" --seed 1 --minutes 10 --autoplay --events "$tmp" >/dev/null 2>"$tmp.err"; then
  echo "the simulator failed:" >&2
  tail -n 20 "$tmp.err" >&2
  exit 1
fi
case "$mode" in
  update)
    cat "$tmp" >"$golden"
    echo "wrote $golden ($(wc -l <"$golden") events)"
    ;;
  check)
    if ! cmp -s "$tmp" "$golden"; then
      echo "the event log of seed 1 differs from $golden:" >&2
      diff "$golden" "$tmp" | head -n 40 >&2 || true
      echo "if the change of gameplay is intended, run tools/update_golden.sh and commit the file" >&2
      exit 1
    fi
    echo "event log matches $golden ($(wc -l <"$golden") events)"
    ;;
  *)
    echo "usage: golden.sh check|update SIM GOLDEN" >&2
    exit 2
    ;;
esac
