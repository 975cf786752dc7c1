#!/usr/bin/env bash
# One Quendel per data folder, under a virtual display. A second start without files brings the
# running window to the front and quits with status 0; one with a file (named relative to its own
# working folder) hands it to the running window, which asks to import it, and quits with status
# 0; no second window opens. When the running program does not answer (here: stopped), a second
# start says "Quendel is already running with this data folder." in a message box and on standard
# error, and quits with a non-zero status once the box is closed; the first keeps running.
set -euo pipefail
# The app draws on the virtual display even where the environment asks for another platform
# (QT_QPA_PLATFORM=offscreen, as for running it without a display).
export QT_QPA_PLATFORM=xcb
app="$1"
progression="$2"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
exec xvfb-run -a -s "-screen 0 1400x1000x24" bash -c '
  app=$0
  data=$1
  progression=$2
  errors=$(mktemp)
  fail() {
    echo "$1" >&2; cat "$errors" >&2
    kill -CONT $first 2>/dev/null; kill $first 2>/dev/null; rm -f "$errors"; exit 1
  }
  window_of() { xdotool search --all --pid "$1" --name "$2" 2>/dev/null | head -n 1; }
  wait_for_window() {
    for i in $(seq 1 75); do [ -n "$(window_of "$1" "$2")" ] && break; sleep 0.2; done
    window_of "$1" "$2"
  }
  ends_within_10s() {
    for i in $(seq 1 50); do kill -0 $1 2>/dev/null || return 0; sleep 0.2; done
    kill $1; return 1
  }

  "$app" --data-dir "$data" 2>/dev/null & first=$!
  [ -n "$(wait_for_window $first "^Quendel$")" ] || fail "the first window did not appear"

  # Without files: the running window is asked to the front; the second start ends by itself.
  "$app" --data-dir "$data" 2>"$errors" & second=$!
  ends_within_10s $second || fail "the second start kept running"
  wait $second || fail "the second start without files quit with a non-zero status"

  # With a file: handed over and imported with the usual confirmation, in the running window.
  (cd "$(dirname "$progression")" && exec "$app" --data-dir "$data" "$(basename "$progression")") \
    2>"$errors" & second=$!
  ends_within_10s $second || fail "the start with a file kept running"
  wait $second || fail "the start with a file quit with a non-zero status"
  confirm=$(wait_for_window $first "^Import Chord Progression$")
  [ -n "$confirm" ] || fail "the running window did not ask to import the handed file"
  xdotool windowfocus --sync "$confirm" key Escape

  # The running program does not answer: the second start refuses, as before.
  kill -STOP $first
  "$app" --data-dir "$data" 2>"$errors" & second=$!
  box=$(wait_for_window $second "^Quendel$")
  kill -CONT $first
  [ -n "$box" ] || fail "the second start showed no message box"
  grep -qxF "Quendel is already running with this data folder." "$errors" ||
    fail "the second start did not say why on standard error"
  xdotool windowfocus --sync "$box" key Return
  ends_within_10s $second || fail "the second start kept running after its box closed"
  status=0
  wait $second || status=$?
  [ "$status" -ne 0 ] || fail "the refused start quit with status 0"
  kill -0 $first 2>/dev/null || fail "the first start did not keep running"
  kill $first
  wait $first 2>/dev/null || true
  rm -f "$errors"
  echo "files handed over; a start the running program did not answer refused with status $status"
' "$app" "$data" "$progression"
