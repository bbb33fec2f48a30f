#!/usr/bin/env bash
# Sets up the machine, builds Orvane Designer and Vodrel (not the tests and benchmarks: ./test.sh builds
# those) and starts Orvane Designer.  Arguments go to the program (one model file to open it; none for the
# guided demo).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh programs
exec build/bin/orvane "$@"
