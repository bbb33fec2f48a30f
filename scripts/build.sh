#!/usr/bin/env bash
# Configures the project into build/ (Ninja, RelWithDebInfo) and builds it.
#   scripts/build.sh            everything: the programs, the application folder, every test and benchmark
#   scripts/build.sh programs   only what ./run.sh starts: orvane, vodrel and the application folder
# ORVANE_BUILD_DIR=<folder> builds there instead of build/; ORVANE_BUILD_DRY_RUN=1 configures and prints the
# commands of the whole build without running them (tests/run_sh_builds_programs_only.sh checks the list).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ORVANE_BUILD_DIR:-build}"
targets=(all)
[ "${1:-}" = programs ] && targets=(orvane vodrel orvane_application_folder)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ -n "${ORVANE_BUILD_DRY_RUN:-}" ]; then
  ninja -C "$build_dir" -t commands "${targets[@]}"
else
  cmake --build "$build_dir" --target "${targets[@]}"
fi
