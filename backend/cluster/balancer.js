// HAProxy on the balancer host, in three parts:
//   - the game's address: HTTP round robin over the parse-server hosts whose readiness
//     probe answers, as on one machine (a failed connection goes to another host);
//   - PostgreSQL writes: TCP to the one node whose Patroni answers 200 on /primary, the
//     connections to a node that stops being leader closed at once, so that the
//     instances' pools reconnect to the new one;
//   - Redis: TCP to the node that answers "role:master".
// Its configuration holds the Redis password, so it is mode 0600.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const { LogFile } = require('../lib/log_file');
const { launch, halter, probe } = require('./process');
const { REST_PORT } = require('./patroni');
const { REDIS_PORT } = require('./redis_sentinel');

const HAPROXY_BIN = '/usr/sbin/haproxy';
const CURL = '/usr/bin/curl';

function config({ address, port, pgPort, redisPort, mountPath, instances, databases, redis, redisPassword }) {
  return `global
  log stdout format raw daemon notice

defaults
  log global
  timeout connect 2s
  timeout queue 5s

frontend parse
  mode http
  option httplog
  option dontlog-normal
  bind ${address}:${port}
  timeout client 65s
  timeout http-request 10s
  timeout http-keep-alive 60s
  default_backend instances

backend instances
  mode http
  timeout server 30s
  # A request that met a dead instance goes to another; the game's writes set values.
  retries 2
  option redispatch 1
  retry-on conn-failure empty-response response-timeout
  option http-buffer-request
  balance roundrobin
  option forwardfor
  option httpchk GET ${mountPath}/ready
  http-check expect status 200
  default-server check inter 500ms fastinter 250ms downinter 500ms rise 2 fall 2 maxconn 1000
${instances.map((s) => `  server ${s.name} ${s.address}:${s.port}`).join('\n')}

listen postgres
  mode tcp
  bind ${address}:${pgPort}
  timeout client 30m
  timeout server 30m
  option httpchk GET /primary
  http-check expect status 200
  default-server check port ${REST_PORT} inter 500ms fastinter 250ms downinter 500ms rise 1 fall 2 on-marked-down shutdown-sessions
${databases.map((s) => `  server ${s.name} ${s.address}:${s.port}`).join('\n')}

listen redis
  mode tcp
  bind ${address}:${redisPort}
  timeout client 30m
  timeout server 30m
  option tcp-check
  tcp-check connect
  tcp-check send AUTH\\ ${redisPassword}\\r\\n
  tcp-check expect string +OK
  tcp-check send info\\ replication\\r\\n
  tcp-check expect string role:master
  tcp-check send QUIT\\r\\n
  tcp-check expect string +OK
  default-server check inter 500ms fastinter 250ms downinter 500ms rise 1 fall 2 on-marked-down shutdown-sessions
${redis.map((s) => `  server ${s.name} ${s.address}:${s.port}`).join('\n')}
`;
}

class ClusterBalancer {
  constructor(network, { name, dir, logsDir, port, mountPath, instances, databases, redis, redisPasswordFile }) {
    Object.assign(this, { network, name, dir, logsDir, port, mountPath });
    this.address = network.host(name).address;
    this.pgPort = 5432;
    this.redisPort = REDIS_PORT;
    this.configFile = path.join(dir, 'haproxy.cfg');
    this.settings = {
      address: this.address, port, pgPort: this.pgPort, redisPort: this.redisPort, mountPath, instances, databases, redis,
      redisPasswordFile,
    };
  }

  get url() { return `http://${this.address}:${this.port}${this.mountPath}`; }

  writeConfig() {
    fs.mkdirSync(this.dir, { recursive: true, mode: 0o700 });
    const redisPassword = fs.readFileSync(this.settings.redisPasswordFile, 'utf8').trim();
    fs.writeFileSync(this.configFile, config({ ...this.settings, redisPassword }), { mode: 0o600 });
    fs.chmodSync(this.configFile, 0o600);
  }

  // The HTTP status of the game's readiness route through the balancer ('000': no answer).
  async status() {
    const r = await probe(this.network, this.name, CURL,
      ['-s', '-o', '/dev/null', '-w', '%{http_code}', '-m', '1', `http://${this.address}:${this.port}${this.mountPath}/ready`]);
    return r.out.trim();
  }

  // Ready once it answers: the instances start after it, since they reach the database and
  // Redis through it.
  async start() {
    this.writeConfig();
    if (!this.log) this.log = new LogFile(path.join(this.logsDir, 'haproxy.log'));
    return launch(this.network, this.name, HAPROXY_BIN, ['-db', '-f', this.configFile], {
      log: this.log, what: 'HAProxy', ready: async () => !['', '000'].includes(await this.status()),
    });
  }
}

// SIGUSR1: soft stop, the requests under way are finished.
ClusterBalancer.stop = halter('SIGUSR1', 5000);

module.exports = { ClusterBalancer };
