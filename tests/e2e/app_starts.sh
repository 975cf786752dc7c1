#!/usr/bin/env bash
# Starts the app under a virtual display with a fresh data folder and waits for its window; then
# closes the window as a user does (Ctrl+W, File > Close Window) and checks that the app ends by
# itself with exit status 0.
set -euo pipefail
# The app draws on the virtual display even where the environment asks for another platform
# (QT_QPA_PLATFORM=offscreen, as for running it without a display).
export QT_QPA_PLATFORM=xcb
app="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1400x1000x24" bash -c '
  "$0" --data-dir "$1" & pid=$!
  window=
  for i in $(seq 1 150); do
    window=$(xdotool search --onlyvisible --name "^Quendel$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    if ! kill -0 $pid 2>/dev/null; then
      wait $pid && status=0 || status=$?
      echo "the app ended with status $status before its window appeared" >&2
      exit 1
    fi
    sleep 0.2
  done
  if [ -z "$window" ]; then
    kill $pid 2>/dev/null || true
    echo "the window did not appear" >&2
    exit 1
  fi
  # There is no window manager: the window is given the keyboard by hand, and the key press goes
  # to it through the X server like a real one.
  timeout 10 xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+w
  for i in $(seq 1 150); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid 2>/dev/null || true
    echo "the app was still running 30 s after Ctrl+W closed its window" >&2
    exit 1
  fi
  wait $pid && status=0 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the app ended with status $status after its window was closed" >&2
    exit 1
  fi
' "$app" "$data"
