#!/usr/bin/env bash
# Takes the pictures of the guide documents (docs/guide/img) from the program
# itself, on a virtual X display: the guide test opens each page that has a
# help button and saves the window. Build first (scripts/build.sh); the PDFs
# are written from docs/guide at the next build.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
out="$(pwd)/docs/guide/img"
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QV_GUIDE_SHOT_DIR="$out" LANG=C.UTF-8 TZ=UTC \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$build_dir/bin/editor_forms_tests" --gtest_filter='GuideDocuments.*'
echo "Pictures written to $out"
