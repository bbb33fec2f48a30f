#!/usr/bin/env bash
# Runs the tests of the model's design tools (ponding contour, textile elements and response surfaces,
# supports, arch truss, contacting, geodesic lines, constant volume, sun and shading), of the equilibrium
# solver and of the model files (random models up to the capacities round-tripped, refused reads, DRE and Last
# files, every line end, what of a model counts as a change) under AddressSanitizer and UBSan, in the sanitizer
# build tree every such suite shares (build-asan/). Far, NaN and over-full models among them.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_ASAN=ON \
  -DORVANE_BUILD_GUI=OFF -DORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan --target test_model
mkdir -p build-asan/testrun/model
cd build-asan/testrun/model
suites='MergeCoincidentNodes.*:PondingContour.*:TextileElement*.*:ResponseFiles.*:ResponseLookup.*'
suites+=':ResponsePatches.*:ChooseSupportKind.*:CreateSupports.*:NodeFixityListing.*:SupportNodeKey.*'
suites+=':ArchTruss.*:ContactNodes.*:SphereRestraints.*:GeodesicLine.*:FormatSingleGeneral.*'
suites+=':PredictPressureFactor.*:SearchConstantVolume.*:LitPixels.*:SunAltitudeAzimuth.*:SunSliders.*'
suites+=':AnalysisFF*.*'
suites+=':*RandomModelRoundTrip.*:ModelFileCapacities.*:EinHeader.*:NativeCounts.*:ModelFileKeys.*'
suites+=':*RefusedRead*.*:Import3ds.*:ModelFileEdgeValues.*:ModelFileFields.*:SolverConstant.*'
suites+=':DreFile.*:LastFile.*:TextLineEnds.*:*ShippedModelFileLineEnds.*:ProjectFileLineEnds.*'
suites+=':StoredModelContent.*'
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ../../tests/test_model --gtest_filter="$suites" --gtest_brief=1
