#!/usr/bin/env bash
# Runs a command on a virtual X server of its own with the openbox window manager, as on a user's desktop.
#   under_window_manager.sh <width>x<height> <command> [arguments...]
# The server picks a free display number itself (-displayfd), so runs in parallel never meet.  The command
# starts once openbox manages the screen; the server and openbox end with it.  Exits with the command's status.
set -uo pipefail
size="$1"
shift
fifo_dir=$(mktemp -d)
xvfb_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$fifo_dir"
}
trap cleanup EXIT
mkfifo "$fifo_dir/display"
# -noreset: the server never starts over when its last client goes (a client connecting then would be refused).
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo_dir/display" >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 20 display <"$fifo_dir/display"
if [ -z "$display" ]; then
  echo "under_window_manager: the virtual X server did not start" >&2
  cat "$fifo_dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
# openbox with its default configuration, never the user's.  On a loaded machine it can fail to reach a server
# that has only just started: it is started again (three tries) when it ends before it manages the screen.
managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in 1 2 3; do
  openbox --sm-disable --config-file /dev/null >>"$fifo_dir/openbox.log" 2>&1 &
  wm_pid=$!
  # Wait (at most 30 s) until openbox announces itself on the root window, or ends.
  for _ in $(seq 300); do
    managing && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  managing && break
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  wm_pid=""
  sleep 1
done
if ! managing; then
  echo "under_window_manager: openbox did not start" >&2
  cat "$fifo_dir/openbox.log" >&2
  exit 1
fi
"$@"
