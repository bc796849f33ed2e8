#!/usr/bin/env bash
# Opens the game's window, opens the achievements, takes a screenshot with F12, then answers the
# back key's exit question with "Yes" and checks that the game saved and ended cleanly.
set -euo pipefail
game=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
"$game" --data-dir "$dir/data" 2>"$dir/stderr" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name '^Fennigold$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window appeared"; cat "$dir/stderr"; exit 1; }
sleep 1

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.6; }
# The menu's "Achievements" button, then the overlay's close button.
click 318 467
xdotool key --window "$wid" F12
sleep 0.6
shots=$(ls "$dir/data"/fennigold-*.png 2>/dev/null | wc -l)
[ "$shots" -ge 1 ] || { echo "F12 wrote no screenshot"; cat "$dir/stderr"; exit 1; }
click 1058 53
# The back key, then "Yes" in the exit alert.
xdotool key --window "$wid" Escape
sleep 0.6
click 710 417
for _ in $(seq 1 50); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then echo "the game did not end after Yes"; exit 1; fi
wait $pid
[ -f "$dir/data/playerscores.json" ] || { echo "the exit handler saved nothing"; exit 1; }
echo "window: ok"
