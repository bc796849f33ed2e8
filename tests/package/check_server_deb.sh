#!/usr/bin/env bash
# The server package as an operator meets it, as root on a machine where systemd does not
# run: made by backend/debian/make-deb into BUILD_DIR, checked by lintian, installed with
# apt-get and its units verified; its settings then pointed, as an operator would, at a
# PostgreSQL cluster and a Redis of this test's own on free ports; the services started
# as their units start them (run_unit.py); an account registered and a score uploaded over
# REST through HAProxy; at last the package purged, and nothing of it may remain.
#   tests/package/check_server_deb.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
fail() { echo "server package: $*"; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "server package: skipped (installing a package needs root)"
  exit 0
fi

deb=$("$root/backend/debian/make-deb" "$build")
report=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian reports an error: $report"
grep -v "running with root privileges" <<<"$report" || true

# apt-get waits for no lock: another installation may be running.
apt() {
  for _ in $(seq 1 60); do
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=60 -y -qq "$@" >/dev/null && return 0
    sleep 2
  done
  return 1
}

work=$(mktemp -d /tmp/fg-server-package.XXXXXX)
cluster=fgtest$$
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pg_dropcluster --stop 15 "$cluster" 2>/dev/null || true
  rm -rf /run/fennigold-backend-1338 /run/fennigold-backend-1339
  if dpkg-query -W -f='${Status}' fennigold-server 2>/dev/null | grep -q installed; then apt purge fennigold-server || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

apt install "$deb" || fail "apt-get cannot install $deb"
units=/lib/systemd/system
systemd-analyze verify --man=no "$units/fennigold-server.target" "$units/fennigold-backend@1338.service" \
  "$units/fennigold-haproxy.service" || fail "systemd-analyze finds fault with the units"
for key in master maintenance; do
  [ "$(stat -c '%U %a' "/etc/fennigold/$key.key")" = "fennigold 600" ] || fail "$key.key is not fennigold's alone"
done

read -r pg_port redis_port http_port < <(python3 -c '
import socket
socks = [socket.socket() for _ in range(3)]
for s in socks: s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in socks])')

# The operator's edits: the test's own database, Redis and ports.
sed -i -e "s|^FG_DATABASE_URI=.*|FG_DATABASE_URI=postgres://fennigold@localhost:$pg_port/fennigold|" \
       -e "s|^FG_REDIS_URL=.*|FG_REDIS_URL=redis://127.0.0.1:$redis_port|" /etc/fennigold/server.env
sed -i "s|127.0.0.1:1337|127.0.0.1:$http_port|" /etc/fennigold/server.json
sed -i "s|bind 127.0.0.1:1337|bind 127.0.0.1:$http_port|" /etc/fennigold/haproxy.cfg

pg_createcluster -q 15 "$cluster" -p "$pg_port" >/dev/null
pg_ctlcluster 15 "$cluster" start
runuser -u redis -- redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no \
  --dir /tmp >"$work/redis.log" 2>&1 &
pids+=($!)
# The instances of fennigold-server.target, each on its socket in /run.
for instance in 1338 1339; do
  "$here/run_unit.py" "$units/fennigold-backend@.service" "$instance" >"$work/backend-$instance.log" 2>&1 &
  pids+=($!)
done
"$here/run_unit.py" "$units/fennigold-haproxy.service" >"$work/haproxy.log" 2>&1 &
pids+=($!)

api=http://127.0.0.1:$http_port/parse
for _ in $(seq 1 120); do
  curl -fsS -m 2 -o /dev/null "$api/ready" 2>/dev/null && break
  sleep 0.5
done
curl -fsS -m 2 -o /dev/null "$api/ready" || fail "nothing ready at $api: $(tail -n 5 "$work"/*.log)"

app_id=$(python3 -c 'import json; print(json.load(open("/etc/fennigold/server.json"))["backend"]["applicationId"])')
rest_key=$(python3 -c 'import json; print(json.load(open("/etc/fennigold/server.json"))["backend"]["restApiKey"])')
rest() { # METHOD PATH [BODY] [SESSION]
  curl -fsS -m 10 -X "$1" -H "X-Parse-Application-Id: $app_id" -H "X-Parse-REST-API-Key: $rest_key" \
    -H "Content-Type: application/json" ${4:+-H "X-Parse-Session-Token: $4"} ${3:+--data "$3"} "$api$2"
}
field() { python3 -c 'import json, sys; print(json.load(sys.stdin)[sys.argv[1]])' "$1"; }

user=$(rest POST /users '{"username":"operator-test","password":"pa55word"}') || fail "no account registered"
user_id=$(field objectId <<<"$user")
session=$(field sessionToken <<<"$user")
score=$(rest POST /classes/Score "{\"progressive\":12.5,\"totalcredits\":1000,\"levelprogress\":0.25,\"level\":2,\"username\":\"operator-test\",\"userId\":\"$user_id\"}" "$session") ||
  fail "no Score created"
score_id=$(field objectId <<<"$score")
rest PUT "/classes/Score/$score_id" '{"progressive":13.75,"totalcredits":4321,"levelprogress":0.5,"level":3}' "$session" >/dev/null ||
  fail "the upload was refused"
board=$(rest GET '/classes/Score?where=%7B%22totalcredits%22%3A%7B%22%24gte%22%3A0%7D%7D&limit=100')
python3 -c '
import json, sys
rows = [r for r in json.loads(sys.argv[1])["results"] if r["objectId"] == sys.argv[2]]
sys.exit(0 if rows and rows[0]["totalcredits"] == 4321 and rows[0]["level"] == 3 else 1)' "$board" "$score_id" ||
  fail "the leaderboard does not show the upload: $board"

for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
pids=()

apt purge fennigold-server || fail "the purge failed"
left=()
for path in /etc/fennigold /usr/lib/fennigold-server /usr/share/doc/fennigold-server /var/log/fennigold \
            "$units"/fennigold-* /etc/systemd/system/*/fennigold-* /var/lib/systemd/deb-systemd-helper-enabled/*fennigold*; do
  [ ! -e "$path" ] || left+=("$path")
done
# The game's own package keeps its settings in /etc/fennigold.
if [ "${left[*]}" = /etc/fennigold ] && dpkg-query -W -f='${Status}' fennigold 2>/dev/null | grep -q installed; then left=(); fi
getent passwd fennigold >/dev/null && left+=("the account fennigold")
[ ${#left[@]} -eq 0 ] || fail "the purge left ${left[*]}"
echo "server package: $(basename "$deb") installed, served an account and an upload, purged: ok"
