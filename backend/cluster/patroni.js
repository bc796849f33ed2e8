// One PostgreSQL node under Patroni: Patroni starts, stops, promotes and rewinds its
// PostgreSQL, and takes the leader lock in etcd. Synchronous replication
// (`synchronous_mode`): a commit is acknowledged only once a standby has it, and only
// that standby may be promoted, so a write a player saw acknowledged survives a failover.
// A leader that cannot renew its lock demotes itself before the lock expires, so that a
// cut-off leader takes no writes while another is elected.
//
// Files on the host: patroni.yml (mode 0600, owned by postgres: it holds the passwords),
// data/ (the cluster) and run/ (its Unix socket and Patroni's pgpass).
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const { LogFile } = require('../lib/log_file');
const { DB_NAME, DB_ROLE } = require('../lib/cluster');
const { launch, halter, probe, account, ownedFolder, ownedFile } = require('./process');

const PATRONI_BIN = '/usr/bin/patroni';
const PG_BIN = '/usr/lib/postgresql/15/bin';
const PG_PORT = 5432;
const REST_PORT = 8008;
const CURL = '/usr/bin/curl';

// The failover timing: the lock lives `ttl` seconds; each node looks every `loop_wait`;
// a leader that cannot reach etcd for `retry_timeout` demotes (loop_wait + 2 x
// retry_timeout <= ttl leaves it that time before another node may take the lock).
const TIMING = { ttl: 8, loop_wait: 1, retry_timeout: 3 };

const quote = (s) => JSON.stringify(String(s));

function yaml({ scope, namespace, name, address, etcdHosts, cidr, dir, secrets }) {
  const hba = [
    'local all all peer',
    `host replication replicator ${cidr} scram-sha-256`,
    `host postgres rewind ${cidr} scram-sha-256`,
    `host ${DB_NAME} ${DB_ROLE} ${cidr} scram-sha-256`,
  ];
  return `scope: ${scope}
namespace: ${namespace}
name: ${name}
restapi:
  listen: ${address}:${REST_PORT}
  connect_address: ${address}:${REST_PORT}
  # Restarts, switchovers and configuration changes need it; the role checks do not.
  authentication:
    username: patroni
    password: ${quote(secrets.api)}
etcd3:
  hosts: [${etcdHosts.map((h) => quote(h)).join(', ')}]
bootstrap:
  dcs:
    ttl: ${TIMING.ttl}
    loop_wait: ${TIMING.loop_wait}
    retry_timeout: ${TIMING.retry_timeout}
    maximum_lag_on_failover: 1048576
    # A crashed primary is failed over at once rather than restarted in place: the
    # synchronous standby holds every acknowledged commit.
    primary_start_timeout: 0
    synchronous_mode: true
    synchronous_node_count: 1
    postgresql:
      use_pg_rewind: true
      use_slots: true
      parameters:
        max_connections: 200
        max_wal_senders: 10
        max_replication_slots: 10
        wal_level: replica
        wal_log_hints: "on"
        hot_standby: "on"
        synchronous_commit: "on"
        password_encryption: scram-sha-256
        # A failing statement holds what the client sent (a password hash, for one).
        log_min_error_statement: panic
  initdb:
  - encoding: UTF8
  - locale: C.UTF-8
  - data-checksums
postgresql:
  listen: ${address}:${PG_PORT}
  connect_address: ${address}:${PG_PORT}
  use_unix_socket: true
  data_dir: ${quote(path.join(dir, 'data'))}
  bin_dir: ${PG_BIN}
  pgpass: ${quote(path.join(dir, 'run', 'pgpass'))}
  authentication:
    superuser:
      username: postgres
    replication:
      username: replicator
      password: ${quote(secrets.replication)}
    rewind:
      username: rewind
      password: ${quote(secrets.rewind)}
  parameters:
    unix_socket_directories: ${quote(path.join(dir, 'run'))}
    shared_buffers: 128MB
    logging_collector: "off"
  # A new standby is cloned at once rather than after the next spread checkpoint.
  basebackup:
  - checkpoint: fast
  pg_hba:
${hba.map((l) => `  - ${l}`).join('\n')}
tags:
  nofailover: false
  noloadbalance: false
  clonefrom: false
  nosync: false
`;
}

class PatroniNode {
  constructor(network, { name, dir, logsDir, scope, namespace, etcdHosts, secrets }) {
    this.network = network;
    this.name = name;
    this.address = network.host(name).address;
    this.dir = dir;
    this.logsDir = logsDir;
    this.user = account('postgres');
    this.socketDir = path.join(dir, 'run');
    this.configFile = path.join(dir, 'patroni.yml');
    this.settings = { scope, namespace, name, address: this.address, etcdHosts, cidr: network.cidr, dir, secrets };
  }

  get restUrl() { return `http://${this.address}:${REST_PORT}`; }
  get pgPort() { return PG_PORT; }

  prepare() {
    fs.mkdirSync(this.dir, { recursive: true });
    fs.chmodSync(this.dir, 0o755);
    ownedFolder(path.join(this.dir, 'data'), this.user);
    ownedFolder(this.socketDir, this.user);
    ownedFile(this.configFile, yaml(this.settings), this.user);
  }

  // Patroni's REST check of a role: 200 from /primary on the leader, from /replica on a
  // streaming standby.
  async is(role) {
    const r = await probe(this.network, this.name, CURL, ['-s', '-o', '/dev/null', '-w', '%{http_code}', '-m', '1',
      `${this.restUrl}/${role}`]);
    return r.out.trim() === '200';
  }

  async start() {
    this.prepare();
    if (!this.log) this.log = new LogFile(path.join(this.logsDir, `patroni-${this.name}.log`));
    return launch(this.network, this.name, PATRONI_BIN, [this.configFile], {
      user: this.user, log: this.log, what: 'Patroni', timeoutMs: 60000,
      ready: async () => (await this.is('primary')) || (await this.is('replica')),
    });
  }

  // The PID of this node's postmaster, or null when it does not run.
  postmasterPid() {
    try {
      return Number(fs.readFileSync(path.join(this.dir, 'data', 'postmaster.pid'), 'utf8').split('\n')[0]);
    } catch {
      return null;
    }
  }

  // Runs SQL as the superuser over the node's Unix socket (which needs no network, so
  // it reaches a cut-off node too); answers { ok, out }.
  sql(sql, { database = 'postgres', timeoutMs = 2000 } = {}) {
    return probe(this.network, this.name, '/usr/bin/setpriv',
      [`--reuid=${this.user.uid}`, `--regid=${this.user.gid}`, '--clear-groups',
        path.join(PG_BIN, 'psql'), '-X', '-q', '-At', '-v', 'ON_ERROR_STOP=1', '-h', this.socketDir, '-p', String(PG_PORT),
        '-d', database, '-c', sql], { timeoutMs });
  }

  // Whether this node's PostgreSQL answers as a primary (not in recovery) right now.
  async acceptsWrites() {
    const r = await this.sql('SELECT pg_is_in_recovery()', { timeoutMs: 1000 });
    return r.ok && r.out.trim() === 'f';
  }
}

// SIGTERM makes Patroni stop its PostgreSQL (fast shutdown) and give up its lock.
PatroniNode.stop = halter('SIGTERM', 30000);

module.exports = { PatroniNode, TIMING, PG_PORT, REST_PORT };
