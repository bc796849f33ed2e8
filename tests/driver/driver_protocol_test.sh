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
# A display that cannot be reached is an error too, never a game running where nobody sees it.
if DISPLAY=:65533 WAYLAND_DISPLAY= timeout 20 "$game" --data-dir "$dir/unseen" 2>"$dir/err"; then
  echo "windowed run on an unreachable display"; exit 1
fi
grep -q "cannot open the display :65533" "$dir/err" || { echo "unreachable display:"; cat "$dir/err"; exit 1; }
# Bytes that are not UTF-8 and nesting past any need get an answer, valid UTF-8, not an end.
out=$( { printf '{"cmd":"tap","id":"\xff\xfe"}\n'; python3 -c 'print("[" * 100000 + "]" * 100000)'; \
         printf '%s\n' '{"cmd":"state"}'; } |
      "$game" --headless --driver --data-dir "$dir/data" --now 1700000000 --seed 3)
[ "$(printf '%s\n' "$out" | wc -l)" -eq 3 ] || { echo "a hostile line ended the driver"; printf '%s\n' "$out"; exit 1; }
printf '%s\n' "$out" | iconv -f UTF-8 -t UTF-8 >/dev/null || { echo "an answer is not UTF-8"; exit 1; }
printf '%s\n' "$out" | sed -n 2p | grep -q '"ok":false' || { echo "deep nesting accepted"; exit 1; }
# A SIGTERM ends the process in the middle of a long command.
mkfifo "$dir/in"
"$game" --headless --driver --data-dir "$dir/data" --now 1700000000 --seed 3 <"$dir/in" >/dev/null &
pid=$!
exec 3>"$dir/in"
printf '%s\n' '{"cmd":"advance","ms":3600000}' '{"cmd":"advance","ms":3600000}' '{"cmd":"advance","ms":3600000}' >&3
sleep 0.2
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
exec 3>&-
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; echo "SIGTERM did not end the driver"; exit 1; fi
echo "driver protocol: ok"
