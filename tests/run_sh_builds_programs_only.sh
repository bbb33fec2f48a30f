#!/usr/bin/env bash
# ./run.sh builds only what it starts: configures a fresh build folder as run.sh does (scripts/build.sh
# programs) and lists the commands of that build without running them; they must make orvane, vodrel and the
# asset generator, and nothing in the build's tests/ or bench/ folders (no test or benchmark program).
#   run_sh_builds_programs_only.sh <source folder> <scratch folder>
set -uo pipefail
source_dir="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "run_sh_builds_programs_only: $*"; exit 1; }

grep -qx './scripts/build.sh programs' "$source_dir/run.sh" || fail "run.sh does not build with 'scripts/build.sh programs'"
commands=$(ORVANE_BUILD_DIR="$scratch/build" ORVANE_BUILD_DRY_RUN=1 "$source_dir/scripts/build.sh" programs 2>&1) ||
  { echo "$commands"; fail "the configure failed"; }
# What each compile and link command writes.
outputs=$(grep -oE ' -o [^ ]+' <<<"$commands" | awk '{print $2}')
for made in bin/orvane bin/vodrel tools/orvane_assets; do
  grep -qx "$made" <<<"$outputs" || fail "the build does not make $made"
done
extra=$(grep -E '^(tests|bench)/|(^|/)(test|bench)_[a-z]+$' <<<"$outputs")
if [ -n "$extra" ]; then
  echo "$extra" | head -20
  fail "the build run.sh uses makes test or benchmark programs"
fi
echo "run_sh_builds_programs_only: passed ($(wc -l <<<"$outputs") outputs, none a test or benchmark)"
