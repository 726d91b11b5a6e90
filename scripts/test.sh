#!/usr/bin/env bash
# Sets up, builds (Debug, with AddressSanitizer and UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/check-layers.sh
./scripts/setup.sh
JOBS=$(nproc)
# Line tables are enough for sanitizer stack traces and keep the build quick; the libraries
# compile in unity batches too (as the test programs always do): a shorter build for CI.
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHW_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build/debug -j "$JOBS"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/debug --output-on-failure -j "$JOBS"
