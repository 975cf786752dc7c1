#!/usr/bin/env bash
# Two starts on one data folder under a virtual display: the second says "Quendel is already
# running with this data folder." in a message box and on standard error, and quits with a
# non-zero status once the box is closed; the first keeps running with its window.
set -euo pipefail
# The app draws on the virtual display even where the environment asks for another platform
# (QT_QPA_PLATFORM=offscreen, as for running it without a display).
export QT_QPA_PLATFORM=xcb
app="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
exec xvfb-run -a -s "-screen 0 1400x1000x24" bash -c '
  app=$0
  data=$1
  errors=$(mktemp)
  fail() { echo "$1" >&2; cat "$errors" >&2; kill $first 2>/dev/null; rm -f "$errors"; exit 1; }
  window_of() { xdotool search --all --pid "$1" --name "^Quendel$" 2>/dev/null | head -n 1; }

  "$app" --data-dir "$data" 2>/dev/null & first=$!
  for i in $(seq 1 50); do [ -n "$(window_of $first)" ] && break; sleep 0.2; done
  [ -n "$(window_of $first)" ] || fail "the first window did not appear"

  "$app" --data-dir "$data" 2>"$errors" & second=$!
  for i in $(seq 1 50); do [ -n "$(window_of $second)" ] && break; sleep 0.2; done
  box=$(window_of $second)
  [ -n "$box" ] || fail "the second start showed no message box"
  grep -qxF "Quendel is already running with this data folder." "$errors" ||
    fail "the second start did not say why on standard error"
  xdotool windowfocus --sync "$box" key Return

  # The box closed, the second start ends on its own with a non-zero status.
  for i in $(seq 1 50); do kill -0 $second 2>/dev/null || break; sleep 0.2; done
  if kill -0 $second 2>/dev/null; then kill $second; fail "the second start kept running"; fi
  status=0
  wait $second || status=$?
  [ "$status" -ne 0 ] || fail "the second start quit with status 0"
  kill -0 $first 2>/dev/null || fail "the first start did not keep running"
  kill $first
  wait $first 2>/dev/null || true
  rm -f "$errors"
  echo "the second start refused with status $status"
' "$app" "$data"
