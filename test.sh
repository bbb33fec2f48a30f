#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.  Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
# Extra suites that need their own build or environment (fuzzers, ...) live in scripts/tests.d.
if compgen -G "scripts/tests.d/*.sh" >/dev/null; then
  for suite in scripts/tests.d/*.sh; do
    echo "== $suite"
    bash "$suite"
  done
fi
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 900
