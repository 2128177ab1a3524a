#!/usr/bin/env bash
# Takes pictures of the program's windows as a user sees them: the tests that
# show a window save it into the folder given (default build/shots) when
# QV_SHOT_DIR is set. Build first (scripts/build.sh). Extra arguments go to
# ctest (for example -R ScanDialog).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
out="$(realpath -m "${SHOT_DIR:-$build_dir/shots}")"
mkdir -p "$out"
cd "$build_dir"
QV_SHOT_DIR="$out" ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
echo "Pictures written to $out"
