#!/usr/bin/env bash
# application_folder_guard.sh snapshot|compare <application folder> <snapshot file>
# Tests only read the application folder the build wrote (build/bin); a test that writes works on a scratch
# copy.  CTest runs "snapshot" before every test and "compare" after the last one: every file and folder,
# with its size and modification time, must be as it was.
set -euo pipefail
mode="$1" folder="$2" snapshot="$3"
list() { (cd "$folder" && find . -mindepth 1 -printf '%y %s %T@ %P\n' | LC_ALL=C sort -k4); }
case "$mode" in
  snapshot) list >"$snapshot" ;;
  compare)
    if ! diff <(cat "$snapshot") <(list); then
      echo "application_folder_guard: tests changed $folder (lines '<' before the tests, '>' after)"
      exit 1
    fi
    echo "application_folder_guard: $folder is as the build wrote it" ;;
  *) echo "usage: $0 snapshot|compare <folder> <snapshot file>" >&2; exit 2 ;;
esac
