#!/usr/bin/env bash
# bad_content.sh SIM CONTENT: a copy of the content with one file broken in each of a few ways
# must make the simulator stop with a clear message and exit status 2, never crash or play on.
set -uo pipefail
sim="$1" content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
try() {
  # try FILE HOW: breaks FILE (relative to the content) in that way, runs the simulator and
  # expects exit status 2 with a message naming the file.
  local file="$1" how="$2"
  rm -rf "$work/content" && cp -r "$content" "$work/content"
  case "$how" in
    empty) : >"$work/content/$file" ;;
    truncated) head -c 40 "$content/$file" >"$work/content/$file" ;;
    wrong-type) echo '[1, 2, 3]' >"$work/content/$file" ;;
    missing) rm -f "$work/content/$file" ;;
  esac
  local err status
  err="$("$sim" --seed 1 --minutes 1 --content "$work/content" 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "FAIL: $file $how: exit status $status (expected 2)" >&2
    echo "$err" | tail -n 5 >&2
    failures=$((failures + 1))
  elif ! grep -q "$(basename "$file")" <<<"$err"; then
    echo "FAIL: $file $how: the message does not name the file:" >&2
    echo "$err" | tail -n 5 >&2
    failures=$((failures + 1))
  else
    echo "ok: $file $how -> $(grep -m1 'parcel-city-sim:' <<<"$err")"
  fi
}
try Configs/Player/PlayerConfig.json truncated
try Configs/Task/TaskList.json empty
try Configs/Tips/TipsConfig.json wrong-type
try Scenes/Map.json missing
exit $failures
