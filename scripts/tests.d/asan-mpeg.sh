#!/usr/bin/env bash
# Runs the MPEG-1 reader's tests (damaged, truncated and bit-flipped streams among them), the AVI and
# QuickTime readers on cut and overwritten files (the media layer) and the vodrel program on bad inputs
# (zeroed frame data, a header that claims more frames than the file holds), the AVI chunk index on hand-made
# files and QuickTime movies that lost their start under AddressSanitizer and UBSan,
# in a sanitizer build tree every such suite shares (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_ASAN=ON \
  -DORVANE_BUILD_GUI=OFF -DORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan --target test_converter
mkdir -p build-asan/testrun/converter
cd build-asan/testrun/converter
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ../../tests/test_converter --gtest_filter='*Mpeg*:*MediaDamage*:*DisplayOrder*:VodrelBadInput.*:*AviIndexCorrection*:*AviChunkIndex*:FindAviMoviList.*:StoredAviFrames.*:DamagedStartSweep.QuickTime*' --gtest_brief=1
