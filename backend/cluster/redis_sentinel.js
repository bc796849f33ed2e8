// Redis for the instances' shared rate limits and session cache, made to survive its
// host: a master and a replica, each on its own host, watched by three Sentinels that
// promote the replica when the master is gone. The instances reach whichever is master
// through the balancer (cluster/balancer.js asks each node its role).
//
// In memory only, as on one machine: rate counts and cached sessions need no
// persistence. A node that starts again asks the Sentinels who is master first and comes
// back as its replica, so that a returning old master never serves beside the new one.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const { LogFile } = require('../lib/log_file');
const { launch, halter, probe, account, ownedFolder, ownedFile } = require('./process');

const REDIS_BIN = '/usr/bin/redis-server';
const SENTINEL_BIN = '/usr/bin/redis-sentinel';
const REDIS_CLI = '/usr/bin/redis-cli';
const REDIS_PORT = 6379;
const SENTINEL_PORT = 26379;
const MASTER_NAME = 'fennigold';

const secret = (file) => fs.readFileSync(file, 'utf8').trim();

// Authenticates over standard input, so that the password is on no command line.
async function ask(network, host, address, port, password, command) {
  const r = await probe(network, host, REDIS_CLI, ['-h', address, '-p', String(port), '--no-auth-warning'],
    { timeoutMs: 1000, input: `AUTH ${password}\n${command}\n` });
  return r.ok ? r.out : '';
}

// Asks the Sentinels, one after another, where the master is; null when none answers.
async function currentMaster(network, sentinels, password) {
  for (const s of sentinels) {
    const out = await ask(network, s.name, s.address, SENTINEL_PORT, password, `SENTINEL get-master-addr-by-name ${MASTER_NAME}`);
    const address = out.split('\n')[1];
    if (/^\d+\.\d+\.\d+\.\d+$/.test(address || '')) return address;
  }
  return null;
}

class RedisNode {
  // firstMaster: the address that is master when no Sentinel has said otherwise yet.
  // sentinels: [{ name, address }]; sentinelPasswordFile: their password.
  constructor(network, { name, dir, logsDir, passwordFile, sentinelPasswordFile, firstMaster, sentinels }) {
    Object.assign(this, { network, name, dir, logsDir, passwordFile, sentinelPasswordFile, firstMaster, sentinels });
    this.address = network.host(name).address;
    this.user = account('redis');
    this.configFile = path.join(dir, 'redis.conf');
  }

  password() { return secret(this.passwordFile); }

  async role() {
    const out = await ask(this.network, this.name, '127.0.0.1', REDIS_PORT, this.password(), 'ROLE');
    return out.split('\n')[1] || null;
  }

  async writeConfig() {
    const master = (await currentMaster(this.network, this.sentinels, secret(this.sentinelPasswordFile))) || this.firstMaster;
    const password = this.password();
    fs.mkdirSync(this.dir, { recursive: true });
    fs.chmodSync(this.dir, 0o755);
    ownedFolder(path.join(this.dir, 'data'), this.user);
    ownedFile(this.configFile, [
      `bind ${this.address} 127.0.0.1`, `port ${REDIS_PORT}`, 'protected-mode yes',
      `requirepass ${password}`, `masterauth ${password}`,
      ...(master === this.address ? [] : [`replicaof ${master} ${REDIS_PORT}`]),
      'save ""', 'appendonly no', 'daemonize no', 'logfile ""', `dir ${path.join(this.dir, 'data')}`,
      'maxmemory 256mb', 'maxmemory-policy volatile-lru', '',
    ].join('\n'), this.user);
  }

  async start() {
    await this.writeConfig();
    if (!this.log) this.log = new LogFile(path.join(this.logsDir, `redis-${this.name}.log`));
    return launch(this.network, this.name, REDIS_BIN, [this.configFile], {
      user: this.user, log: this.log, what: 'Redis', ready: async () => (await this.role()) !== null,
    });
  }
}

RedisNode.stop = halter('SIGTERM', 5000);

class Sentinel {
  // quorum: how many Sentinels must agree that the master is down. Clients and the other
  // Sentinels sign in with `ownPasswordFile`'s password; the master's is `passwordFile`.
  constructor(network, { name, dir, logsDir, passwordFile, ownPasswordFile, master, quorum }) {
    Object.assign(this, { network, name, dir, logsDir, passwordFile, ownPasswordFile, master, quorum });
    this.address = network.host(name).address;
    this.user = account('redis');
    this.configFile = path.join(dir, 'sentinel.conf');
  }

  // Sentinel rewrites its own file with what it learns, so it is written once.
  writeConfig() {
    if (fs.existsSync(this.configFile)) return;
    const password = secret(this.passwordFile);
    fs.mkdirSync(this.dir, { recursive: true });
    fs.chmodSync(this.dir, 0o755);
    fs.chownSync(this.dir, this.user.uid, this.user.gid);
    ownedFile(this.configFile, [
      `bind ${this.address} 127.0.0.1`, `port ${SENTINEL_PORT}`, 'daemonize no', 'logfile ""', `dir ${this.dir}`,
      `requirepass ${secret(this.ownPasswordFile)}`,
      `sentinel monitor ${MASTER_NAME} ${this.master} ${REDIS_PORT} ${this.quorum}`,
      `sentinel auth-pass ${MASTER_NAME} ${password}`,
      `sentinel down-after-milliseconds ${MASTER_NAME} 1000`,
      `sentinel failover-timeout ${MASTER_NAME} 5000`,
      `sentinel parallel-syncs ${MASTER_NAME} 1`, '',
    ].join('\n'), this.user);
  }

  async start() {
    this.writeConfig();
    if (!this.log) this.log = new LogFile(path.join(this.logsDir, `sentinel-${this.name}.log`));
    return launch(this.network, this.name, SENTINEL_BIN, [this.configFile], {
      user: this.user, log: this.log, what: 'Sentinel',
      ready: async () => (await ask(this.network, this.name, '127.0.0.1', SENTINEL_PORT, secret(this.ownPasswordFile), 'PING')).includes('PONG'),
    });
  }
}

Sentinel.stop = halter('SIGTERM', 5000);

module.exports = { RedisNode, Sentinel, currentMaster, REDIS_PORT, SENTINEL_PORT, MASTER_NAME };
