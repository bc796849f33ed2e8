#!/usr/bin/env bash
# Stops the live tests' backend: parse-server first, then PostgreSQL, as on Ctrl-C.
#   stop_backend.sh WORK_DIR
set -uo pipefail
work=$1
[ -f "$work/backend.pid" ] || exit 0
pid=$(cat "$work/backend.pid")
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 1 60); do
  kill -0 "$pid" 2>/dev/null || { rm -f "$work/backend.pid"; echo "live backend: stopped"; exit 0; }
  sleep 0.5
done
kill -KILL -- "-$pid" 2>/dev/null
rm -f "$work/backend.pid"
echo "live backend: killed"
