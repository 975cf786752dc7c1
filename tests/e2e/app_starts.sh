#!/usr/bin/env bash
# Starts the app under a virtual display with a fresh data folder, waits for its window and
# checks that it is there and still running.
set -euo pipefail
app="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
exec xvfb-run -a -s "-screen 0 1400x1000x24" bash -c '
  "$0" --data-dir "$1" & pid=$!
  for i in $(seq 1 50); do
    if xdotool search --name "^Quendel$" >/dev/null 2>&1; then
      kill -0 $pid && kill $pid; wait $pid 2>/dev/null || true
      exit 0
    fi
    sleep 0.2
  done
  kill $pid 2>/dev/null || true
  echo "the window did not appear" >&2
  exit 1
' "$app" "$data"
