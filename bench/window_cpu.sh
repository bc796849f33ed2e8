#!/usr/bin/env bash
# The game's cost in a real window under Xvfb: the idle main menu and the idle machine, each
# watched for a while (20 s by default) after it has settled. Prints the process's CPU per cent
# over that time (all its threads, from /proc/PID/stat) and what --stats reports at exit.
#
#   bench/window_cpu.sh build/fennigold [seconds]
set -euo pipefail
game=$(realpath "$1")
seconds=${2:-20}
work=$(mktemp -d)
. "$(dirname "$0")/start_xvfb.sh"
start_xvfb
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# $1: the name of the phase; $2: what to do once the window is up (clicks), before settling.
watch_phase() {
  local name=$1 prepare=$2
  rm -rf "$work/data"
  mkdir -p "$work/data"
  "$game" --data-dir "$work/data" --stats 2>"$work/stderr" &
  local pid=$! wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^Fennigold$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window appeared"; cat "$work/stderr"; kill $pid; exit 1; }
  sleep 1
  $prepare "$wid"
  sleep 2
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(ticks $pid)
  sleep "$seconds"
  after=$(ticks $pid)
  kill -TERM $pid
  wait $pid || true
  local stats
  stats=$(grep '^stats:' "$work/stderr" | tr '\n' ' ' || true)
  awk -v n="$name" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v st="$stats" \
    'BEGIN { printf "%-13s CPU %6.1f %% of a core over %d s   %s\n", n, 100 * t / hz / s, s, st }'
}

stay() { :; }
to_machine() { xdotool mousemove --window "$1" 318 237 click 1; sleep 3.5; }

watch_phase "idle menu" stay
watch_phase "idle machine" to_machine
