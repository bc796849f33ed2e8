#!/usr/bin/env bash
# The window as a desktop game's, in a real window: moved and resized, it letterboxes the
# game into its new size; hidden it suspends the game (which saves); ended by the signal
# that becomes the window's quit event, it saves; the next run comes back at the same place
# and size, and full screen when it ended so.
set -euo pipefail
game=$1
dir=$2
settings=$3
source "$(dirname "$0")/window_lib.sh"
fail() { echo "window state: $*"; cat "$dir/stderr"; exit 1; }
geometry() { xdotool getwindowgeometry "$wid" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p " " g}'; }
saved() { python3 -c 'import json, sys; print(json.loads(json.load(open(sys.argv[1]))["window"])[sys.argv[2]])' "$dir/data/keyfile.json" "$1"; }
png_size() { python3 -c 'import struct, sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:24]))' "$1"; }
# Ends the game as closing its window does (SDL turns the signal into its quit event).
close_game() {
  kill -TERM "$pid"
  wait "$pid" || fail "the game ended with an error"
}
start_game
xdotool windowsize "$wid" 900 700
xdotool windowmove "$wid" 120 60
sleep 0.6
[ "$(geometry)" = "120,60 900x700" ] || fail "moved and resized to $(geometry)"
xdotool key --window "$wid" F12
sleep 0.6
shot=$(ls "$dir/data"/fennigold-*.png | head -1)
[ "$(png_size "$shot")" = "900x700" ] || fail "the frame is $(png_size "$shot")"

rm -f "$dir/data/playerscores.json"
xdotool windowunmap "$wid"
sleep 0.6
[ -f "$dir/data/playerscores.json" ] || fail "hiding the window did not suspend the game"
[ "$(saved width)" = 900 ] || fail "suspending kept no window size"
xdotool windowmap "$wid"
sleep 0.6
rm -f "$dir/data/playerscores.json"
close_game
[ -f "$dir/data/playerscores.json" ] || fail "closing saved nothing"

launch_game
[ "$(geometry)" = "120,60 900x700" ] || fail "the second run is at $(geometry)"
xdotool key --window "$wid" F11
sleep 0.6
close_game
[ "$(saved fullscreen)" = True ] || fail "full screen not kept"
launch_game
close_game
[ "$(saved fullscreen)" = True ] || fail "the third run did not start in full screen"
[ "$(saved x),$(saved y) $(saved width)x$(saved height)" = "120,60 900x700" ] || fail "the windowed place was lost"
trap - EXIT
echo "window state: ok"
