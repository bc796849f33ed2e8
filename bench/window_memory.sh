#!/usr/bin/env bash
# The game's peak memory in a real window under Xvfb after a while of play (2 minutes by
# default): Play, then Spin every three seconds. Prints the peak resident set (VmHWM) and
# the resident set at the end.
#
#   bench/window_memory.sh build/fennigold [seconds] [display]
set -euo pipefail
game=$(realpath "$1")
seconds=${2:-120}
display=${3:-}
work=$(mktemp -d)
. "$(dirname "$0")/start_xvfb.sh"
start_xvfb "$display"
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/data"
"$game" --data-dir "$work/data" --seed 1 2>"$work/stderr" &
pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name '^Fennigold$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window appeared"; cat "$work/stderr"; exit 1; }
sleep 1
xdotool mousemove --window "$wid" 318 237 click 1 # Play
sleep 3.5
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
  xdotool mousemove --window "$wid" 568 505 click 1 # Spin
  sleep 3
done
awk '/^VmHWM|^VmRSS/ { printf "%s %.1f MiB  ", $1, $2 / 1024 } END { print "" }' "/proc/$pid/status"
