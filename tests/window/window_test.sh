#!/usr/bin/env bash
# Opens the game's window, opens the achievements, takes a screenshot with F12, then answers the
# back key's exit question with "Yes" and checks that the game saved and ended cleanly.
set -euo pipefail
game=$1
dir=$2
settings=$3
source "$(dirname "$0")/window_lib.sh"
start_game

# The menu's "Achievements" button, then the overlay's close button.
click 318 467
xdotool key --window "$wid" F12
sleep 0.6
shots=$(ls "$dir/data"/fennigold-*.png 2>/dev/null | wc -l)
[ "$shots" -ge 1 ] || { echo "F12 wrote no screenshot"; cat "$dir/stderr"; exit 1; }
click 1058 53
exit_with_yes
echo "window: ok"
