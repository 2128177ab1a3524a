#!/usr/bin/env bash
# Builds the fuzz targets of the file and reply readers with clang's libFuzzer
# in build-fuzz (AddressSanitizer and UndefinedBehaviorSanitizer, any undefined
# behaviour a finding) and runs each for a while (60 s unless a number of
# seconds is given). Findings land in build-fuzz/tests/fuzz/artifacts/<target>/; replay one
# with build-fuzz/bin/<target>_fuzz <file>. The normal test run (./test.sh,
# .ci/run) never fuzzes.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -x c++ - -fsanitize=fuzzer -o /dev/null 2>/dev/null; then
  echo "Fuzzing needs clang with its libFuzzer runtime (Debian: apt-get install clang libclang-rt-14-dev)." >&2
  exit 1
fi
SECONDS_EACH="${1:-60}"
BUILD_DIR="${BUILD_DIR:-build-fuzz}"
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${LAUNCHER[@]}" \
  -DQV_FUZZ=ON -DQV_FUZZ_SECONDS="$SECONDS_EACH" -DQV_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j"${JOBS:-4}" --target fuzz_targets
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest -L fuzz --output-on-failure
