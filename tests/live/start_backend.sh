#!/usr/bin/env bash
# Starts the real backend (PostgreSQL and parse-server) for the live tests, on ports of
# its own, and waits until parse-server answers its health probe.
#   start_backend.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
mkdir -p "$work"
settings="$work/settings.json"
python3 - "$source_dir/settings/fennigold.json" "$settings" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["backend"]["url"] = "http://127.0.0.1:13391/parse"
s["backend"]["enabled"] = True
json.dump(s, open(sys.argv[2], "w"), indent=2)
PY
FG_SETTINGS="$settings" setsid "$source_dir/scripts/backend" --data-dir "$work/data" --pg-port 54391 \
  >"$work/backend.log" 2>&1 < /dev/null &
echo $! > "$work/backend.pid"
for _ in $(seq 1 900); do
  if curl -fsS -o /dev/null http://127.0.0.1:13391/parse/health 2>/dev/null; then
    echo "live backend: up"
    exit 0
  fi
  if ! kill -0 "$(cat "$work/backend.pid")" 2>/dev/null; then
    echo "live backend: it stopped"; cat "$work/backend.log"; exit 1
  fi
  sleep 0.5
done
echo "live backend: no answer after seven minutes"; cat "$work/backend.log"; exit 1
