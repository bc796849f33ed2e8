#!/usr/bin/env bash
# Replays every input of the driver's fuzz corpus through the built game: each must end
# with exit code 0 and one valid UTF-8 JSON answer with "ok" per command line.
set -euo pipefail
game=$1
corpus=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for input in "$corpus"/*; do
  rm -rf "$dir/data"
  "$game" --headless --driver --data-dir "$dir/data" --now 1700000000 --seed 5 <"$input" >"$dir/out" ||
    { echo "$(basename "$input"): the driver ended with $?"; exit 1; }
  python3 - "$input" "$dir/out" <<'PY'
import json, sys
commands = [l for l in open(sys.argv[1], "rb").read().split(b"\n") if l.strip(b" \t\r")]
answers = open(sys.argv[2], "rb").read().decode("utf-8").splitlines()
name = sys.argv[1].rsplit("/", 1)[-1]
quits = any(b'"quit"' in l or b'"exit"' in l for l in commands)
if len(answers) != len(commands) and not quits:
    sys.exit("%s: %d answers to %d commands" % (name, len(answers), len(commands)))
for a in answers:
    if "ok" not in json.loads(a):
        sys.exit("%s: an answer without ok: %s" % (name, a))
PY
done
echo "driver corpus: $(ls "$corpus" | wc -l) inputs ok"
