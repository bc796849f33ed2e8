// The whole backend on one machine: the private PostgreSQL cluster, one or more
// parse-server instances and, when asked, HAProxy in front of them on the settings' address
// and a Redis they share. Behind HAProxy each instance listens on a Unix socket of its own
// in DATA/instances (mode 0700; lib/sockets_folder.js), which no other user's process can reach; without it, on a
// loopback port. Each is a child process of this one, started again when it dies
// (lib/supervisor.js) while the others keep serving. Used by scripts/backend, the tests and
// the benchmark.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { endLeftovers, rememberChild } = require('./children');
const { logOutput } = require('./child_log');
const { Cluster, freePort, writeSecret } = require('./cluster');
const { Balancer } = require('./haproxy');
const { LogFile } = require('./log_file');
const { Redis } = require('./redis');
const { ownPrivateFolder, socketPath, socketsFolder } = require('./sockets_folder');
const { Supervised } = require('./supervisor');

const SERVER = path.join(__dirname, '..', 'server.js');

// An instance's address: a loopback port, or the path of its socket.
const describe = (address) => (typeof address === 'number' ? `port ${address}` : address);

function serverEnv(cluster, address, extra) {
  return {
    // In production mode parse-server stops when its schema cannot be set up, rather
    // than serving without it.
    NODE_ENV: 'production',
    ...process.env,
    FG_DATABASE_URI: cluster.databaseURI,
    FG_DATABASE_PASSWORD_FILE: cluster.passwordFile,
    FG_DATABASE_SOCKET_DIR: cluster.socketDir,
    FG_MASTER_KEY_FILE: cluster.masterKeyFile,
    FG_MAINTENANCE_KEY_FILE: cluster.maintenanceKeyFile,
    FG_LOGS_FOLDER: cluster.logsDir,
    ...(typeof address === 'number' ? { FG_PORT: String(address) } : { FG_SOCKET: address }),
    ...extra,
  };
}

// Starts one instance on `address` (lib/options.js: FG_PORT or FG_SOCKET) and resolves once
// it serves requests. Its console output goes, redacted, to `log` (a LogFile), or to this
// process's own when there is none.
function startServer(cluster, address, { log = null, env = {} } = {}) {
  return new Promise((resolve, reject) => {
    const stdio = log ? ['ignore', 'pipe', 'pipe', 'ipc'] : ['ignore', 'inherit', 'inherit', 'ipc'];
    // A larger young generation: each request makes much short-lived garbage, and fewer
    // scavenges save about a tenth of the CPU. FG_SERVER_NODE_ARGS adds flags (--cpu-prof).
    const nodeArgs = ['--max-semi-space-size=64',
      ...(process.env.FG_SERVER_NODE_ARGS || '').split(' ').filter(Boolean)];
    const child = spawn(process.execPath, [...nodeArgs, SERVER], {
      env: serverEnv(cluster, address, env),
      stdio,
      detached: true,
    });
    if (log) logOutput(child, log);
    rememberChild(cluster.dataDir, `parse-server-${typeof address === 'number' ? address : path.basename(address)}`, child);
    child.exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
    child.address = address;
    const onExit = ({ code, signal }) => reject(new Error(
      `parse-server on ${describe(address)} stopped at start (${signal || code})` + (log ? `; see ${log.file}` : '')));
    child.exited.then(onExit);
    child.once('message', (message) => {
      if (message && message.ready) resolve(child);
    });
  });
}

async function stopServer(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  // Closing the channel asks server.js to shut down; a signal would do the same.
  if (child.connected) child.disconnect();
  else child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
  await child.exited;
  clearTimeout(timer);
}

class Stack {
  // ports: the instances' on loopback, or, with `sockets`, `instances` of them on sockets
  // (where HAProxy reaches them; the default with a balancer). balancer: { host, port,
  // mountPath } for HAProxy in front of them, or null. redis: share a Redis among the
  // instances (default: with more than one). quiet: write the instances' console output
  // into DATA/logs rather than to this process's. say(line): reports of deaths and restarts.
  constructor({ dataDir, pgPort, ports = [], instances = ports.length, balancer = null, sockets = Boolean(balancer),
    redis = instances > 1, quiet = false, env = {}, say }) {
    this.cluster = new Cluster({ dataDir, port: pgPort });
    this.socketsDir = sockets ? socketsFolder(this.cluster.dataDir, instances) : null;
    this.addresses = sockets ? Array.from({ length: instances }, (_, i) => socketPath(this.socketsDir, i)) : ports;
    this.balancerAt = balancer;
    this.useRedis = redis;
    this.quiet = quiet;
    this.env = env;
    this.say = say || ((line) => console.error(`backend: ${line}`));
    this.units = { postgres: null, redis: null, balancer: null };
    this.servers = [];
  }

  supervise(name, launch, halt) {
    return new Supervised(name, { launch, halt, say: this.say });
  }

  serverEnv() {
    const env = { ...this.env };
    if (this.redis) {
      env.FG_REDIS_URL = this.redis.url;
      env.FG_REDIS_PASSWORD_FILE = this.redis.passwordFile;
    }
    return env;
  }

  // Instances start one after the other: the first makes the schema and the indexes, the
  // others find them made.
  async start() {
    try {
      const cluster = this.cluster;
      const left = await endLeftovers(cluster.dataDir);
      if (left.length) this.say(`ended what a supervisor before left running: ${left.join(', ')}`);
      this.units.postgres = await this.supervise('PostgreSQL', () => cluster.start(), (child) => cluster.stop(child)).start();
      if (this.useRedis) {
        this.redis = new Redis(cluster, await freePort());
        writeSecret(this.redis.passwordFile);
        this.units.redis = await this.supervise('Redis', () => this.redis.start(), Redis.stop).start();
      }
      if (this.socketsDir) ownPrivateFolder(this.socketsDir);
      for (const address of this.addresses) await this.addServer(address);
      if (this.balancerAt) {
        const balancer = new Balancer(cluster, { ...this.balancerAt, instances: this.addresses });
        this.units.balancer = await this.supervise('HAProxy', () => balancer.start(), Balancer.stop).start();
      }
    } catch (error) {
      await this.stop();
      throw error;
    }
    return this;
  }

  // Another supervised instance on `address` (a port or a socket's path); answers its unit
  // (`.child` is the process).
  async addServer(address, { env = {} } = {}) {
    const i = this.servers.length;
    const log = this.quiet ? new LogFile(path.join(this.cluster.logsDir, `server-${i}.out`)) : null;
    const instanceEnv = { ...this.serverEnv(), FG_LOG_NAME: `parse-server-${i}`, ...env };
    const unit = this.supervise(`parse-server ${i} (${describe(address)})`,
      () => startServer(this.cluster, address, { log, env: instanceEnv }), stopServer);
    unit.address = address;
    unit.log = log;
    this.servers.push(unit);
    await unit.start();
    return unit;
  }

  // Stops in order: the balancer, the instances, Redis, PostgreSQL last.
  async stop() {
    const { balancer, redis, postgres } = this.units;
    if (balancer) await balancer.stop();
    await Promise.all(this.servers.map((unit) => unit.stop()));
    this.servers = [];
    if (redis) await redis.stop();
    if (postgres) await postgres.stop();
    else await this.cluster.stop();
    this.units = { postgres: null, redis: null, balancer: null };
  }
}

module.exports = { Stack, startServer, stopServer };
