#!/usr/bin/env bash
# GUI smoke test: starts a copy of the program and its application folder (in a scratch folder, so the folder
# the build wrote stays as it is) under a virtual X server, checks that it reports its main window as shown
# with the right title, and that it quits with exit code 0.
#   gui_smoke.sh <program>          with the server's GL
#   gui_smoke.sh <program> no-gl    with no GL integration at all: the program reports that it has no
#                                   rendering context (":-)~ hrc == NULL"), shows its window all the same and
#                                   quits cleanly when the window is closed
set -uo pipefail
program="$1"
mode="${2:-gl}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -R "$(dirname "$program")" "$scratch/bin"
cd "$scratch"
environment=()
[ "$mode" = no-gl ] && environment=(QT_XCB_GL_INTEGRATION=none)
output=$(env "${environment[@]}" ORVANE_SMOKE_TEST=1500 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$scratch/bin/$(basename "$program")" 2>&1)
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
if [ "$mode" = no-gl ] && ! grep -qF "orvane: message box: :-)~ hrc == NULL" <<<"$output"; then
  echo "gui_smoke: the missing rendering context was not reported"
  exit 1
fi
echo "gui_smoke: passed"
