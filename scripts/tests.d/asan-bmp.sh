#!/usr/bin/env bash
# Runs the BMP reader's tests (truncated and damaged files among them) under AddressSanitizer and UBSan, in a
# sanitizer build tree every such suite shares (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_ASAN=ON \
  -DORVANE_BUILD_GUI=OFF -DORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan --target test_platform
mkdir -p build-asan/testrun/platform
cd build-asan/testrun/platform
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ../../tests/test_platform --gtest_filter='Bmp.*' --gtest_brief=1
