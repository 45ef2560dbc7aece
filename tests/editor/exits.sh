#!/usr/bin/env bash
# exits.sh EDITOR: the road editor's command line, each case an expected exit status and the
# arguments. Runs under SDL's dummy video driver; a case that would open the interactive editor
# instead of ending is cut off and fails.
set -uo pipefail
editor="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy
failures=0
expect() {
  local expected="$1"; shift
  local err status
  err="$(timeout 60 "$editor" "$@" 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: exit status $status (expected $expected) from: $*" >&2
    echo "$err" | tail -n 5 >&2
    failures=$((failures + 1))
  else
    echo "ok: $status from: $* -> $(tail -n 1 <<<"$err")"
  fi
}
# Arguments that are not what they look like.
expect 2 --route nan nan nan nan
expect 2 --route 0x10 0 0 0
expect 2 --route 1 2 3
expect 2 --route " 1" 2 3 4
expect 2 --screenshot ''
expect 2 --screenshot
expect 2 --select
expect 2 --fullscreen
# Screenshots: written whole, or not at all with exit status 1.
expect 0 --screenshot "$work/ok.png"
if ! head -c 8 "$work/ok.png" 2>/dev/null | grep -q PNG; then
  echo "FAIL: --screenshot $work/ok.png wrote no PNG" >&2
  failures=$((failures + 1))
fi
expect 1 --screenshot /dev/full
expect 1 --screenshot /proc/version
expect 1 --screenshot "$work/missing-folder/shot.png"
if [ ! -c /dev/full ]; then
  echo "FAIL: /dev/full is no longer a device" >&2
  failures=$((failures + 1))
fi
# A file that cannot be opened gives no picture of the error list.
echo '{"waypoints": [' >"$work/broken.json"
expect 1 "$work/broken.json" --screenshot "$work/broken.png"
expect 1 "$work/no-such-file.json" --screenshot "$work/broken.png"
if [ -e "$work/broken.png" ]; then
  echo "FAIL: a screenshot was written of a file that did not open" >&2
  failures=$((failures + 1))
fi
exit $failures
