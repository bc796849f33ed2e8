#!/usr/bin/env bash
# The whole game in a real window, played with real mouse clicks and keys (xdotool): the
# menu, the machine and a spin, the options with a setting changed, the back button and
# its interstitial, the achievements, and the exit. F12 writes a screenshot of every screen on the way.
set -euo pipefail
game=$1
dir=$2
settings=$3
source "$(dirname "$0")/window_lib.sh"
start_game

shots=0
shot() {
  xdotool key --window "$wid" F12
  sleep 1.1 # screenshots are named by the second
  shots=$((shots + 1))
  local n
  n=$(ls "$dir/data"/fennigold-*.png 2>/dev/null | wc -l)
  [ "$n" -ge "$shots" ] || { echo "no screenshot after $1"; cat "$dir/stderr"; exit 1; }
}
shot menu
click 318 237 3.5          # Play, then the glide down to the reels
shot machine
xdotool key --window "$wid" space
sleep 1
shot spinning
sleep 2.5
click 966 518              # the machine's options
shot options
click 507 239              # Bonus Sounds off (the overlay stands above the banner strip)
click 1003 47              # close
grep -q '"GameMusic":false' "$dir/data/gamesettings.json" || { echo "the setting was not saved"; exit 1; }
click 43 43 1.5            # back to the menu, which shows an interstitial
shot interstitial
click 912 126              # the interstitial's close
shot menu-again
click 318 467              # Achievements
shot achievements
click 1058 53              # close
exit_with_yes "shot exit-question"
echo "whole game in a window: ok, $shots screenshots in $dir/data"
