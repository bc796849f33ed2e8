#!/usr/bin/env bash
# The driver from a separate process: one JSON line per command, nothing else on stdout,
# and end of input ends the process with exit code 0.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$(printf '%s\n' '{"cmd":"state"}' '{"cmd":"advance","ms":1000}' '{"cmd":"bogus"}' \
        "{\"cmd\":\"screenshot\",\"path\":\"$dir/shot.png\"}" '{"cmd":"log"}' |
      "$game" --headless --driver --data-dir "$dir/data" --now 1700000000 --seed 3)
lines=$(printf '%s\n' "$out" | wc -l)
[ "$lines" -eq 5 ] || { echo "expected 5 reply lines, got $lines"; printf '%s\n' "$out"; exit 1; }
printf '%s\n' "$out" | sed -n 1p | grep -q '"scene":"mainmenu"' || { echo "no state"; exit 1; }
printf '%s\n' "$out" | sed -n 3p | grep -q '"ok":false' || { echo "bogus command accepted"; exit 1; }
[ "$(head -c 8 "$dir/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "no PNG"; exit 1; }
printf '%s\n' "$out" | sed -n 5p | grep -q '"document":"upgradetime.json"' || { echo "no save logged"; exit 1; }
# Bad options get one clear line and exit code 2.
if "$game" --headless --size banana 2>"$dir/err"; then echo "bad option accepted"; exit 1; fi
grep -q -- "--size" "$dir/err"
# Without a display the windowed game says how to run headless.
if DISPLAY= WAYLAND_DISPLAY= "$game" 2>"$dir/err"; then echo "windowed run without display"; exit 1; fi
grep -q -- "--headless" "$dir/err"
echo "driver protocol: ok"
