#!/usr/bin/env bash
# Starts the real backend (PostgreSQL and parse-server) for the live tests, on free ports
# of its own (so that another checkout's tests on this machine never answer for it), and
# waits until parse-server answers its health probe.
#   start_backend.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
mkdir -p "$work"
settings="$work/settings.json"
read -r api_port pg_port < <(python3 - "$source_dir/settings/fennigold.json" "$settings" <<'PY'
import json, socket, sys
# Both held open while they are chosen, so that they differ.
held = [socket.socket(), socket.socket()]
for s in held:
    s.bind(("127.0.0.1", 0))
api, pg = (s.getsockname()[1] for s in held)
for s in held:
    s.close()
s = json.load(open(sys.argv[1]))
s["backend"]["url"] = f"http://127.0.0.1:{api}/parse"
s["backend"]["enabled"] = True
json.dump(s, open(sys.argv[2], "w"), indent=2)
print(api, pg)
PY
)
# The game's client signs up some 170 players from 127.0.0.1 within minutes, 17 times the
# per-address limit: every limit a hundred times its count, and no address exempt from them.
FG_RATE_LIMIT_FACTOR=100 FG_SETTINGS="$settings" setsid "$source_dir/scripts/backend" --data-dir "$work/data" --pg-port "$pg_port" \
  >"$work/backend.log" 2>&1 < /dev/null &
echo $! > "$work/backend.pid"
for _ in $(seq 1 900); do
  if curl -fsS -o /dev/null http://127.0.0.1:$api_port/parse/health 2>/dev/null; then
    echo "live backend: up"
    exit 0
  fi
  if ! kill -0 "$(cat "$work/backend.pid")" 2>/dev/null; then
    echo "live backend: it stopped"; cat "$work/backend.log"; exit 1
  fi
  sleep 0.5
done
echo "live backend: no answer after seven minutes"; cat "$work/backend.log"; exit 1
