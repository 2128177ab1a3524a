#!/usr/bin/env bash
# Installs what is missing, builds Quorvel with its tests and runs every test.
# Extra arguments go to ctest (for example -R Settings).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd "${BUILD_DIR:-build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
