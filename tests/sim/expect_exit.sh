#!/usr/bin/env bash
# expect_exit.sh STATUS COMMAND...: passes when COMMAND exits with STATUS (and prints what it said).
expected="$1"; shift
"$@"
status=$?
if [ "$status" -ne "$expected" ]; then
  echo "expected exit status $expected, got $status from: $*" >&2
  exit 1
fi
