# What the window tests share: start the game in a window of its own documents folder,
# find the window, click at display pixels, and answer the exit question with "Yes".
# Sourced with $game, $dir and $settings set; leaves $pid and $wid.

start_game() {
  rm -rf "$dir"
  mkdir -p "$dir/data"
  launch_game
}

# Starts the game again on the documents that are there and waits for its window.
# One seed for every run: a spin that happened to draw the wheel bonus would cover the
# controls that the tests click next.
launch_game() {
  "$game" --data-dir "$dir/data" --settings "$settings" --seed 1 2>>"$dir/stderr" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  wid=""
  # A sanitizer build on a busy machine may take many seconds to open its window.
  for _ in $(seq 1 300); do
    wid=$(xdotool search --name '^Fennigold$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && { sleep 1; return; }
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  echo "no window appeared"; cat "$dir/stderr"; exit 1
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }

# The back key, "Yes" in the exit alert, and a clean end with the stores saved.
exit_with_yes() {
  xdotool key --window "$wid" Escape
  sleep 0.6
  ${1:-:}
  click 710 417
  for _ in $(seq 1 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then echo "the game did not end after Yes"; exit 1; fi
  wait $pid
  [ -f "$dir/data/playerscores.json" ] || { echo "the exit handler saved nothing"; exit 1; }
}
