// HAProxy in front of the instances, on the settings' address: round robin over the
// instances whose readiness probe (a query through the instance's database pool) answers,
// a failed connection retried on another instance. It connects to the instances from its
// own loopback address, the only one whose X-Forwarded-For the instances believe.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const { logOutput } = require('./child_log');
const { LogFile } = require('./log_file');

const HAPROXY_BIN = process.env.FG_HAPROXY_BIN || '/usr/sbin/haproxy';
// The address HAProxy connects from; FG_TRUST_PROXY of the instances names it.
const BALANCER_SOURCE = '127.0.0.2';

function config({ host, port, mountPath, instances }) {
  // No global maxconn: HAProxy sizes it to the open-file limit it is given, where a fixed
  // figure above that limit makes it refuse to start.
  return `global
  log stdout format raw daemon notice

defaults
  mode http
  log global
  option httplog
  option dontlog-normal
  timeout connect 2s
  timeout client 65s
  timeout server 30s
  timeout http-keep-alive 60s
  timeout http-request 10s
  timeout queue 5s
  # A request that met a dead instance goes to another; the game's writes set values, so
  # sending one again changes nothing.
  retries 2
  option redispatch 1
  retry-on conn-failure empty-response response-timeout
  option http-buffer-request

frontend parse
  bind ${host}:${port}
  default_backend instances

backend instances
  balance roundrobin
  option forwardfor
  source ${BALANCER_SOURCE}
  option httpchk GET ${mountPath}/ready
  http-check expect status 200
  default-server check inter 500ms fastinter 250ms downinter 500ms rise 2 fall 2 maxconn 1000
${instances.map((p, i) => `  server instance${i} 127.0.0.1:${p}`).join('\n')}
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
    const child = spawn(HAPROXY_BIN, ['-db', '-f', this.configFile], { stdio: ['ignore', 'pipe', 'pipe'], detached: true });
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

module.exports = { Balancer, BALANCER_SOURCE };
