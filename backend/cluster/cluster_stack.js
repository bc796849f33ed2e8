// The backend's many-machine form, each machine a host of cluster/network.js:
//
//   etcd1..3   an etcd member and a Redis Sentinel each (the quorum hosts)
//   pg1..3     PostgreSQL under Patroni, synchronous replication
//   redis1, 2  Redis master and replica
//   app1, 2    parse-server (server.js)
//   lb         HAProxy: the game's address, PostgreSQL's leader, Redis's master
//   client     the players' side, for tests and the benchmark (extra addresses, since
//              the rate limits count each address)
//
// Every process is supervised (lib/supervisor.js) and started again when it dies, as
// systemd would on a real host. start() writes DATA/cluster.json; stop() stops
// everything in the reverse order and removes the hosts. The data is made anew by each
// start: the hosts' addresses are chosen per run.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const { writeSecret, DB_NAME, DB_ROLE } = require('../lib/cluster');
const { privateFolder } = require('../lib/log_file');
const { Supervised } = require('../lib/supervisor');
const { AppServer } = require('./app_server');
const { ClusterBalancer } = require('./balancer');
const { EtcdMember, CLIENT_PORT } = require('./etcd');
const { Network } = require('./network');
const { PatroniNode, PG_PORT, REST_PORT } = require('./patroni');
const { sleep } = require('./process');
const { RedisNode, Sentinel, REDIS_PORT, SENTINEL_PORT } = require('./redis_sentinel');

const QUORUM = ['etcd1', 'etcd2', 'etcd3'];
const DATABASES = ['pg1', 'pg2', 'pg3'];
const REDISES = ['redis1', 'redis2'];
const APPS = ['app1', 'app2'];
const SECRETS = ['masterKey', 'maintenanceKey', 'database', 'redis', 'sentinel', 'replication', 'rewind', 'patroniApi'];

async function waitUntil(what, check, ms) {
  for (const deadline = Date.now() + ms; Date.now() < deadline;) {
    if (await check()) return;
    await sleep(200);
  }
  throw new Error(`${what}: not within ${ms / 1000} s`);
}

class ClusterStack {
  // dataDir: made anew; balancerPort/mountPath: the game's address on the lb host;
  // reachable: this machine reaches the hosts (for the game); clientAddresses: extra
  // source addresses of the client host.
  constructor({ dataDir, balancerPort = 1337, mountPath = '/parse', reachable = false, clientAddresses = 0, env = {}, say }) {
    this.dataDir = path.resolve(dataDir);
    this.logsDir = path.join(this.dataDir, 'logs');
    this.secretsDir = path.join(this.dataDir, 'secrets');
    this.network = new Network({ reachable });
    this.balancerPort = balancerPort;
    this.mountPath = mountPath;
    this.clientAddresses = clientAddresses;
    this.env = env;
    this.say = say || ((line) => console.error(`cluster: ${line}`));
    this.units = new Map();
  }

  hostDir(name) { return path.join(this.dataDir, 'hosts', name); }

  // Only a folder of an earlier run (or an empty one) is cleared: never one with other data.
  prepare() {
    const ours = !fs.existsSync(this.dataDir) || fs.readdirSync(this.dataDir).length === 0 ||
      fs.existsSync(path.join(this.dataDir, 'hosts'));
    if (!ours) throw new Error(`${this.dataDir} holds other data; the cluster form needs a folder of its own`);
    fs.rmSync(this.dataDir, { recursive: true, force: true });
    fs.mkdirSync(path.join(this.dataDir, 'hosts'), { recursive: true });
    fs.chmodSync(this.dataDir, 0o755);
    fs.chmodSync(path.join(this.dataDir, 'hosts'), 0o755);
    privateFolder(this.secretsDir);
    privateFolder(this.logsDir);
    this.secrets = {};
    for (const key of SECRETS) {
      this.secrets[key] = path.join(this.secretsDir, `${key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}.key`);
      writeSecret(this.secrets[key]);
    }
    // Patroni's configuration carries the replication passwords itself (a file of mode
    // 0600 owned by postgres).
    this.passwords = { replication: this.read('replication'), rewind: this.read('rewind'), api: this.read('patroniApi') };
  }

  read(secret) { return fs.readFileSync(this.secrets[secret], 'utf8').trim(); }

  makeHosts() {
    this.network.create();
    for (const name of [...QUORUM, ...DATABASES, ...REDISES, ...APPS, 'lb', 'client']) this.network.addHost(name);
    const client = this.network.host('client');
    client.extra = [];
    for (let i = 0; i < this.clientAddresses; i++) {
      const address = `${this.network.subnet}.${100 + i}`;
      this.network.runIn('client', '/usr/sbin/ip', ['addr', 'add', `${address}/24`, 'dev', 'eth0']);
      client.extra.push(address);
    }
  }

  makeServices() {
    const net = this.network;
    const members = QUORUM.map((name) => ({ name, address: net.host(name).address }));
    const common = (name) => ({ name, logsDir: this.logsDir });
    this.etcd = QUORUM.map((name) => new EtcdMember(net, {
      ...common(name), dataDir: this.hostDir(name), members, token: `fennigold-${net.tag}`,
    }));
    this.patroni = DATABASES.map((name) => new PatroniNode(net, {
      ...common(name), dir: this.hostDir(name), scope: 'fennigold', namespace: `/fennigold-${net.tag}/`,
      etcdHosts: members.map((m) => `${m.address}:${CLIENT_PORT}`), secrets: this.passwords,
    }));
    const sentinelHosts = members;
    const firstMaster = net.host(REDISES[0]).address;
    this.redis = REDISES.map((name) => new RedisNode(net, {
      ...common(name), dir: this.hostDir(name), passwordFile: this.secrets.redis, sentinelPasswordFile: this.secrets.sentinel,
      firstMaster, sentinels: sentinelHosts,
    }));
    this.sentinels = QUORUM.map((name) => new Sentinel(net, {
      ...common(name), dir: path.join(this.hostDir(name), 'sentinel'), passwordFile: this.secrets.redis,
      ownPasswordFile: this.secrets.sentinel, master: firstMaster, quorum: 2,
    }));
    this.balancer = new ClusterBalancer(net, {
      ...common('lb'), dir: this.hostDir('lb'), port: this.balancerPort, mountPath: this.mountPath,
      instances: APPS.map((name) => ({ name, address: net.host(name).address, port: 1338 })),
      databases: DATABASES.map((name) => ({ name, address: net.host(name).address, port: PG_PORT })),
      redis: REDISES.map((name) => ({ name, address: net.host(name).address, port: REDIS_PORT })),
      redisPasswordFile: this.secrets.redis,
    });
    this.apps = APPS.map((name) => new AppServer(net, {
      ...common(name), balancer: this.balancer, secrets: this.secrets, env: this.env,
    }));
  }

  // Keeps `service` running under `key` (e.g. "patroni pg1").
  async supervise(key, service, halt) {
    const unit = new Supervised(key, { launch: () => service.start(), halt, say: this.say });
    this.units.set(key, unit);
    await unit.start();
    return unit;
  }

  async start() {
    try {
      this.prepare();
      this.makeHosts();
      this.makeServices();
      await Promise.all(this.etcd.map((m) => this.supervise(`etcd ${m.name}`, m, EtcdMember.stop)));
      await waitUntil('etcd quorum', async () => (await Promise.all(this.etcd.map((m) => m.healthy()))).every(Boolean), 30000);

      // The first node makes the cluster; the others are cloned from it.
      const [first, ...others] = this.patroni;
      await this.supervise(`patroni ${first.name}`, first, PatroniNode.stop);
      await waitUntil('the first PostgreSQL leader', () => first.acceptsWrites(), 60000);
      await this.createDatabase(first);
      await Promise.all(others.map((node) => this.supervise(`patroni ${node.name}`, node, PatroniNode.stop)));
      await this.settled();

      await this.supervise(`redis ${this.redis[0].name}`, this.redis[0], RedisNode.stop);
      await Promise.all(this.sentinels.map((s) => this.supervise(`sentinel ${s.name}`, s, Sentinel.stop)));
      await this.supervise(`redis ${this.redis[1].name}`, this.redis[1], RedisNode.stop);

      await this.supervise('haproxy lb', this.balancer, ClusterBalancer.stop);
      // One at a time: the first makes the schema and the indexes.
      for (const app of this.apps) await this.supervise(`parse-server ${app.name}`, app, AppServer.stop);
      await waitUntil('the balancer serving', async () => (await this.balancer.status()) === '200', 20000);
      this.writeDescription();
    } catch (error) {
      await this.stop();
      throw error;
    }
    return this;
  }

  async createDatabase(node) {
    const password = this.read('database');
    // Hex, so it needs no quoting; sent over the node's Unix socket, on no command line.
    for (const sql of [`CREATE ROLE ${DB_ROLE} LOGIN PASSWORD '${password}'`, `CREATE DATABASE ${DB_NAME} OWNER ${DB_ROLE}`]) {
      const r = await node.sql(sql, { timeoutMs: 15000 });
      if (!r.ok) throw new Error(`cluster: ${sql.split(' ').slice(0, 2).join(' ')} failed on ${node.name}`);
    }
  }

  // The nodes that accept writes now, by their own PostgreSQL (not by what etcd says).
  async writers() {
    const answers = await Promise.all(this.patroni.map((n) => n.acceptsWrites()));
    return this.patroni.filter((_, i) => answers[i]);
  }

  // The standbys streaming from the leader now, by the leader's own PostgreSQL.
  async streaming() {
    const [leader] = await this.writers();
    if (!leader) return [];
    const r = await leader.sql("SELECT application_name FROM pg_stat_replication WHERE state = 'streaming'");
    return r.ok ? r.out.trim().split('\n').filter(Boolean) : [];
  }

  // The name of the synchronous standby as the leader's PostgreSQL sees it, or null.
  async syncStandby() {
    for (const node of await this.writers()) {
      const r = await node.sql("SELECT application_name FROM pg_stat_replication WHERE sync_state = 'sync'");
      if (r.ok && r.out.trim()) return r.out.trim().split('\n')[0];
    }
    return null;
  }

  // Waits until the leader's PostgreSQL and Patroni's key in etcd name the same
  // synchronous standby, for `steadyMs` on end: only that standby may be promoted, so while
  // the two disagree (a standby being swapped) no failover can happen.
  async settled({ steadyMs = 3000, timeoutMs = 60000 } = {}) {
    let since = null;
    let last = null;
    for (const deadline = Date.now() + timeoutMs; Date.now() < deadline; await sleep(200)) {
      const name = await this.syncStandby();
      const node = this.patroni.find((n) => n.name === name);
      const agreed = node && (await node.is('synchronous')) ? name : null;
      if (agreed && agreed === last) {
        if (Date.now() - since >= steadyMs) return agreed;
      } else {
        since = Date.now();
        last = agreed;
      }
    }
    throw new Error(`no steady synchronous standby within ${timeoutMs / 1000} s`);
  }

  unit(key) { return this.units.get(key); }

  description() {
    const net = this.network;
    const host = (name, kind, ports, extra = {}) => ({
      name, address: net.host(name).address, namespace: net.host(name).ns, kind, dataDir: this.hostDir(name), ports, ...extra,
    });
    return {
      url: this.balancer.url,
      network: { bridge: net.bridge, subnet: net.cidr, tag: net.tag },
      logs: this.logsDir,
      hosts: [
        ...QUORUM.map((n) => host(n, 'etcd+sentinel', { etcdClient: CLIENT_PORT, etcdPeer: 2380, sentinel: SENTINEL_PORT })),
        ...DATABASES.map((n) => host(n, 'postgresql', { postgresql: PG_PORT, patroni: REST_PORT },
          { patroniUrl: `http://${net.host(n).address}:${REST_PORT}` })),
        ...REDISES.map((n) => host(n, 'redis', { redis: REDIS_PORT })),
        ...APPS.map((n) => host(n, 'parse-server', { http: 1338 })),
        host('lb', 'haproxy', { http: this.balancerPort, postgresql: this.balancer.pgPort, redis: this.balancer.redisPort }),
        host('client', 'client', {}, { extraAddresses: net.host('client').extra }),
      ],
    };
  }

  writeDescription() {
    fs.writeFileSync(path.join(this.dataDir, 'cluster.json'), `${JSON.stringify(this.description(), null, 2)}\n`);
  }

  // The balancer first, then the instances, Redis, PostgreSQL and etcd last; then the hosts.
  async stop() {
    const order = ['haproxy', 'parse-server', 'sentinel', 'redis', 'patroni', 'etcd'];
    try {
      for (const kind of order) {
        const units = [...this.units.entries()].filter(([key]) => key.startsWith(`${kind} `)).map(([, unit]) => unit);
        await Promise.all(units.map((unit) => unit.stop().catch((e) => this.say(`${unit.name}: ${e.message}`))));
      }
    } finally {
      this.units.clear();
      this.network.destroy();
    }
  }
}

module.exports = { ClusterStack };
