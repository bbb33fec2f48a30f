#!/usr/bin/env bash
# Sets up the machine, builds Orvane Designer and starts it.  Arguments go to the program
# (one model file to open it; none for the guided demo).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
if [ -x build/bin/orvane ]; then
  exec build/bin/orvane "$@"
fi
echo "Built Vodrel and the model library; the Orvane Designer window is not built yet."
