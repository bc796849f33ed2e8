#!/usr/bin/env bash
# The driver from a separate process: one JSON line per command, nothing else on stdout,
# and end of input ends the process with exit code 0.
set -euo pipefail
game=$1
settings=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$(printf '%s\n' '{"cmd":"state"}' '{"cmd":"advance","ms":1000}' '{"cmd":"bogus"}' \
        "{\"cmd\":\"screenshot\",\"path\":\"$dir/shot.png\"}" '{"cmd":"log"}' |
      "$game" --headless --driver --data-dir "$dir/data" --now 1700000000 --seed 3 --settings "$settings")
lines=$(printf '%s\n' "$out" | wc -l)
[ "$lines" -eq 5 ] || { echo "expected 5 reply lines, got $lines"; printf '%s\n' "$out"; exit 1; }
printf '%s\n' "$out" | sed -n 1p | grep -q '"scene":"mainmenu"' || { echo "no state"; exit 1; }
printf '%s\n' "$out" | sed -n 3p | grep -q '"ok":false' || { echo "bogus command accepted"; exit 1; }
[ "$(head -c 8 "$dir/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "no PNG"; exit 1; }
printf '%s\n' "$out" | sed -n 5p | grep -q '"document":"upgradetime.json"' || { echo "no save logged"; exit 1; }
# Bad options get one clear line and the usage, and exit code 2.
for bad in "--size banana" "--bogus" "--seed"; do
  set +e; "$game" --headless $bad >/dev/null 2>"$dir/err"; code=$?; set -e
  [ "$code" -eq 2 ] || { echo "$bad: exit code $code, not 2"; exit 1; }
  grep -q -- "${bad%% *}" "$dir/err" && grep -q "^usage: fennigold" "$dir/err" || { echo "$bad:"; cat "$dir/err"; exit 1; }
done
# --help and --version print on stdout and end with 0, before anything else is read.
"$game" --help --size banana >"$dir/out" 2>"$dir/err" || { echo "--help failed"; exit 1; }
grep -q "^usage: fennigold" "$dir/out" && grep -q -- "--version" "$dir/out" && [ ! -s "$dir/err" ] || { echo "no usage"; exit 1; }
"$game" --version >"$dir/out" || { echo "--version failed"; exit 1; }
grep -Eq '^fennigold [0-9]+\.[0-9]+\.[0-9]+$' "$dir/out" || { echo "no version:"; cat "$dir/out"; exit 1; }
# Without a display the windowed game says how to run headless.
if DISPLAY= WAYLAND_DISPLAY= "$game" 2>"$dir/err"; then echo "windowed run without display"; exit 1; fi
grep -q -- "--headless" "$dir/err"
echo "driver protocol: ok"
