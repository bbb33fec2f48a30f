#!/usr/bin/env bash
# GUI smoke test: starts the program under a virtual X server, checks that it reports its main window as shown
# with the right title, and that it quits with exit code 0.
set -uo pipefail
program="$1"
output=$(ORVANE_SMOKE_TEST=1500 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" 2>&1)
status=$?
echo "$output"
if [ "$status" -ne 0 ]; then
  echo "gui_smoke: the program ended with exit code $status"
  exit 1
fi
if ! grep -q "^orvane: main window shown: Zandrel Orvane Designer 0\.4\.1$" <<<"$output"; then
  echo "gui_smoke: the main window was not reported as shown"
  exit 1
fi
echo "gui_smoke: passed"
