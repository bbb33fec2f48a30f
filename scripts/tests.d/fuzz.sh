#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/<room>/*_fuzz.cpp) with clang in build-fuzz and runs each one for a
# short, bounded time on its seed files. Fails when a target crashes, leaks or times out on an input; the
# input is left in build-fuzz/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${ORVANE_FUZZ_SECONDS:-25}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DORVANE_FUZZ=ON -DORVANE_BUILD_GUI=OFF -DORVANE_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for src in tests/*/*_fuzz.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build build-fuzz --target "${targets[@]}"

mkdir -p build-fuzz/fuzz/findings
# The targets write each input to a file; keep those files in memory where possible.
scratch="$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo /tmp )/orvane-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export ORVANE_FUZZ_SCRATCH="$scratch"
status=0
for target in "${targets[@]}"; do
  room_dir="$(dirname "$(ls tests/*/"$target".cpp)")"
  corpus="build-fuzz/fuzz/corpus/$target"
  mkdir -p "$corpus"
  # Seeds: the room's fixtures, and the inputs its seed maker (tests/<room>/make_fuzz_seeds.sh, ffmpeg-made
  # media) writes for this target.
  seeds=()
  [ -d "$room_dir/fixtures" ] && seeds+=("$room_dir/fixtures")
  if [ -f "$room_dir/make_fuzz_seeds.sh" ]; then
    made="build-fuzz/fuzz/seeds/$(basename "$room_dir")"
    [ -d "$made" ] || bash "$room_dir/make_fuzz_seeds.sh" "$made"
    [ -d "$made/$target" ] && seeds+=("$made/$target")
  fi
  echo "-- $target (${seconds}s)"
  if ! (cd build-fuzz/fuzz && "./$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix=findings/"$target"- "../../$corpus" "${seeds[@]/#/../../}" \
        >"$target.log" 2>&1); then
    echo "FAILED: $target (see build-fuzz/fuzz/$target.log)"
    tail -n 40 "build-fuzz/fuzz/$target.log"
    status=1
  else
    grep -E '^Done|#[0-9]+ *DONE' "build-fuzz/fuzz/$target.log" | tail -n 1 || true
  fi
done
exit "$status"
