#!/usr/bin/env bash
# Regenerates tests/golden/events_seed1_10min.txt from the current game and content, after a
# change of gameplay or pacing that is meant to change it. Builds the simulator first.
#   tools/update_golden.sh [BUILD_DIR]     (default: build/default, configured if missing)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/default}"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target parcel-city-sim >/dev/null
bash "$ROOT/tests/sim/golden.sh" update "$BUILD/app/sim/parcel-city-sim" "$ROOT/tests/golden/events_seed1_10min.txt"
