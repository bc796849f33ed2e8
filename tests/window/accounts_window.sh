#!/usr/bin/env bash
# A player's account across two runs of scripts/play, in a real window, against the backend
# that scripts/play starts (on free ports, with its data in this run's data folder):
# registering through the options, closing the game, playing again and finding the player
# still logged in, with the same account's Score on the server and the leaderboard read.
#   accounts_window.sh GAME SOURCE_DIR WORK_DIR
set -euo pipefail
game=$1
source_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work/xdg"
export XDG_DATA_HOME="$work/xdg" FG_GAME="$game"
documents="$XDG_DATA_HOME/fennigold"
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
export FG_PG_PORT=$(free_port) FG_SETTINGS="$work/settings.json"
python3 - "$source_dir/settings/fennigold.json" "$FG_SETTINGS" "$port" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["backend"]["url"] = "http://127.0.0.1:%s/parse" % sys.argv[3]
s["backend"]["enabled"] = True
json.dump(s, open(sys.argv[2], "w"))
PY
fail() { echo "accounts window: $*"; grep -v '^ALSA' "$work/play.log" | tail -30; exit 1; }
wait_for() { # SECONDS TEST...
  local seconds=$1; shift
  for _ in $(seq 1 $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}
logged() { grep -qF "$1" "$work/play.log"; }
play_pid=""
wid=""
# At the end the game scripts/play runs is ended, so that scripts/play stops the backend.
trap '[ -n "$play_pid" ] && { pkill -TERM -P "$play_pid"; wait "$play_pid"; }' EXIT

find_window() { wid=$(xdotool search --name '^Fennigold$' 2>/dev/null | head -1 || true); [ -n "$wid" ]; }
window_or_end() { find_window || ! kill -0 "$play_pid" 2>/dev/null; }

play() {
  : >"$work/play.log"
  "$source_dir/scripts/play" >>"$work/play.log" 2>&1 &
  play_pid=$!
  wait_for 60 window_or_end || true
  [ -n "$wid" ] || fail "no window"
  sleep 1
  # The game is up before the backend: its first frames never wait for it.
  wait_for 600 logged "play: the backend answers at http://127.0.0.1:$port/parse" || fail "the backend never answered"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
type_into() { click "$1" "$2" 0.3; xdotool type --window "$wid" --delay 20 "$3"; sleep 0.3; }
close_game() {
  local pid
  pid=$(xdotool getwindowpid "$wid")
  kill -TERM "$pid" # as the window's close button: SDL's quit event
  wait "$play_pid" || fail "scripts/play ended with an error"
  play_pid=""
  wid=""
}
user_field() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))' "$documents/user.json" "$1"; }
has_score() { [ -f "$documents/user.json" ] && [ -n "$(user_field scoreId)" ]; }

name="player$(date +%s)"
play
grep -q "play: starting the backend" "$work/play.log" || fail "scripts/play did not start the backend"
click 1079 608        # the menu's options
click 273 493         # Register
type_into 630 198 "$name"
type_into 630 288 "pw-$name"
type_into 630 378 "pw-$name"
click 897 288 0.2     # Go
wait_for 30 has_score || fail "registering in the window made no account"
id=$(user_field id)
[ "$(user_field name)" = "$name" ] || fail "the user record names $(user_field name)"
close_game
grep -qF "backend: stopped" "$XDG_DATA_HOME/fennigold/backend/backend.log" || fail "the backend was not stopped with the game"

play
[ "$(user_field id)" = "$id" ] && [ "$(user_field name)" = "$name" ] || fail "the player is no longer logged in"
python3 -c 'import json, sys; sys.exit(0 if json.load(open(sys.argv[1])).get("session_token") else 1)' \
  "$documents/keyfile.json" || fail "the session was lost"
click 318 352         # High Scores
wait_for 20 logged "backend: query Score answered 200" || fail "the leaderboard was not read"
xdotool key --window "$wid" F12
sleep 0.6
cp "$(ls "$documents"/fennigold-*.png | tail -1)" "$work/leaderboard.png"
# The server holds one Score for that user (the query shape the game itself sends).
app=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["backend"]["applicationId"])' "$FG_SETTINGS")
key=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["backend"]["restApiKey"])' "$FG_SETTINGS")
scores=$(curl -fsS -G "http://127.0.0.1:$port/parse/classes/Score" -H "X-Parse-Application-Id: $app" \
  -H "X-Parse-REST-API-Key: $key" --data-urlencode "where={\"userId\":\"$id\"}")
python3 -c 'import json, sys; r = json.loads(sys.argv[1])["results"]; sys.exit(0 if len(r) == 1 and r[0]["userId"] == sys.argv[2] else 1)' \
  "$scores" "$id" || fail "the server's Score for $name: $scores"
close_game
trap - EXIT
echo "accounts window: ok ($name, leaderboard in $work/leaderboard.png)"
