// HAProxy in front of the instances, on the settings' address: round robin over the
// instances whose readiness probe (a query through the instance's database pool) answers,
// a failed connection retried on another instance. It reaches each instance on its Unix
// socket, in a folder no other user can open, so the X-Forwarded-For the instances believe
// is its own.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const { spawnOwned } = require('./children');
const { logOutput } = require('./child_log');
const { LogFile } = require('./log_file');

const HAPROXY_BIN = process.env.FG_HAPROXY_BIN || '/usr/sbin/haproxy';
// The header that carries the time HAProxy received a request (lib/ordered_writes.js).
const RECEIVED_HEADER = 'X-Fg-Received';
const MAX_CONNECTIONS_PER_SOURCE = 200;
// A request answered later than this is logged as slow.
const SLOW_MS = 1000;

// The game's routes that may be sent again to another instance when one does not answer
// in time: reads, and the progress upload, which the instances write only when it is newer
// than what is stored (lib/ordered_writes.js). Anything else is sent once.
function repeatable(mountPath) {
  return `METH_GET || METH_HEAD || { method PUT } { path_reg ^${mountPath}/classes/Score/[A-Za-z0-9]+$ }`;
}

// An instance is a socket's path, or a port on loopback.
const serverAddress = (instance) => (typeof instance === 'number' ? `127.0.0.1:${instance}` : instance);

function config({ host, port, mountPath, instances }) {
  // No global maxconn: HAProxy sizes it to the open-file limit it is given, where a fixed
  // figure above that limit makes it refuse to start.
  return `global
  log stdout format raw daemon info

defaults
  mode http
  log global
  # One line for each request that was refused, failed, timed out or took a second or
  # more; none for the others (frontend parse).
  option httplog
  timeout connect 1s
  timeout client 65s
  # The game's requests are answered in milliseconds: an instance that holds one for 2 s
  # is hung, and the request goes to another (or, when it may not be repeated, fails).
  timeout server 2s
  timeout check 800ms
  timeout http-keep-alive 60s
  timeout http-request 10s
  timeout queue 2s
  retries 2
  option redispatch 1
  retry-on conn-failure empty-response response-timeout
  option http-buffer-request

frontend parse
  bind ${host}:${port}
  # Open connections per source address: one host's thousands of slow connections take
  # its own share, not the other players'.
  stick-table type ip size 200k expire 1m store conn_cur
  tcp-request connection track-sc0 src
  tcp-request content reject if { sc0_conn_cur gt ${MAX_CONNECTIONS_PER_SOURCE} }
  http-request set-var(txn.received_ms) date(0,ms)
  http-response set-var(txn.took_ms) date(0,ms),sub(txn.received_ms)
  http-response set-log-level silent if { status lt 400 } { var(txn.took_ms) -m int lt ${SLOW_MS} }
  # When HAProxy received the request, in microseconds: the instances write a progress
  # upload only when it is newer than the stored one, so an instance that ran a request
  # late (after it was sent to another) puts nothing older back. Whatever a client sent
  # under this name is replaced.
  http-request set-header ${RECEIVED_HEADER} %[date(0,us)]
  # The client's address as HAProxy saw it is the only one the instances take.
  http-request del-header X-Forwarded-For
  http-request disable-l7-retry unless ${repeatable(mountPath)}
  default_backend instances

backend instances
  balance roundrobin
  option forwardfor
  option httpchk GET ${mountPath}/ready
  http-check expect status 200
  # A stopped instance fails two checks of 0.8 s and is out within 2 s; one that is only
  # busy answers its check within that.
  default-server check inter 200ms fastinter 100ms downinter 500ms rise 2 fall 2 maxconn 1000
${instances.map((instance, i) => `  server instance${i} ${serverAddress(instance)}`).join('\n')}
`;
}

function answers(host, port, route) {
  return new Promise((resolve) => {
    const req = http.get({ host, port, path: route, timeout: 1000 }, (res) => {
      res.resume();
      resolve(res.statusCode === 200);
    });
    req.on('error', () => resolve(false));
    req.on('timeout', () => req.destroy());
  });
}

// The last lines of a log, for an error that would otherwise only name the file.
function tail(file, lines = 10) {
  return fs.readFileSync(file, 'utf8').trimEnd().split('\n').slice(-lines).join('\n');
}

class Balancer {
  // `name` tells apart the files of several balancers on one data directory.
  constructor(cluster, { host, port, mountPath, instances, name = 'haproxy' }) {
    this.cluster = cluster;
    this.host = host;
    this.port = port;
    this.mountPath = mountPath;
    this.name = name;
    this.configFile = path.join(cluster.dataDir, 'run', `${name}.cfg`);
    fs.writeFileSync(this.configFile, config({ host, port, mountPath, instances }), { mode: 0o600 });
  }

  // Resolves once HAProxy serves a ready instance.
  async start() {
    if (!this.log) this.log = new LogFile(path.join(this.cluster.logsDir, `${this.name}.log`));
    const child = spawnOwned(this.cluster.dataDir, this.name, HAPROXY_BIN, ['-db', '-f', this.configFile],
      { stdio: ['ignore', 'pipe', 'pipe'], detached: true });
    logOutput(child, this.log);
    child.exited = new Promise((resolve) => child.once('close', (code, signal) => resolve({ code, signal })));
    let gone = false;
    child.exited.then(() => { gone = true; });
    for (const deadline = Date.now() + 15000; Date.now() < deadline;) {
      if (gone) throw new Error(`HAProxy stopped at start (${this.log.file}):\n${tail(this.log.file)}`);
      if (await answers(this.host, this.port, `${this.mountPath}/ready`)) return child;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    child.kill('SIGKILL');
    throw new Error('HAProxy served no ready instance within 15 s');
  }

  static async stop(child) {
    if (child.exitCode !== null || child.signalCode !== null) return;
    child.kill('SIGUSR1'); // soft stop: finishes the requests under way
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await child.exited;
    clearTimeout(timer);
  }
}

module.exports = { Balancer, RECEIVED_HEADER };
