// A private Redis on loopback for the instances' shared rate limits and session cache:
// in memory only, with a generated password (DATA/secrets/redis.password), its settings in
// DATA/run/redis.conf (mode 0600), its log in DATA/logs/redis.log.
'use strict';

const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');

const { spawnOwned } = require('./children');
const { logOutput } = require('./child_log');
const { LogFile } = require('./log_file');

const REDIS_BIN = process.env.FG_REDIS_BIN || '/usr/bin/redis-server';

function answersPing(port, password) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let reply = '';
    socket.setTimeout(500, () => socket.destroy());
    socket.on('connect', () => socket.write(`AUTH ${password}\r\nPING\r\n`));
    socket.on('data', (d) => {
      reply += d;
      if (reply.includes('PONG') || reply.includes('-')) socket.end();
    });
    socket.on('close', () => resolve(reply.includes('PONG')));
    socket.on('error', () => resolve(false));
  });
}

class Redis {
  constructor(cluster, port) {
    this.cluster = cluster;
    this.port = port;
    this.passwordFile = path.join(cluster.secretsDir, 'redis.password');
    this.configFile = path.join(cluster.dataDir, 'run', 'redis.conf');
  }

  get url() { return `redis://127.0.0.1:${this.port}`; }

  writeConfig() {
    const password = fs.readFileSync(this.passwordFile, 'utf8').trim();
    fs.writeFileSync(this.configFile, [
      'bind 127.0.0.1', `port ${this.port}`, 'protected-mode yes', `requirepass ${password}`,
      'save ""', 'appendonly no', 'daemonize no', 'logfile ""', `dir ${path.dirname(this.configFile)}`,
      'maxmemory 256mb', 'maxmemory-policy volatile-lru', '',
    ].join('\n'), { mode: 0o600 });
    fs.chmodSync(this.configFile, 0o600);
  }

  async start() {
    this.writeConfig();
    if (!this.log) this.log = new LogFile(path.join(this.cluster.logsDir, 'redis.log'));
    const child = spawnOwned(this.cluster.dataDir, 'redis', REDIS_BIN, [this.configFile],
      { stdio: ['ignore', 'pipe', 'pipe'], detached: true });
    logOutput(child, this.log);
    child.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
    let gone = false;
    child.exited.then(() => { gone = true; });
    const password = fs.readFileSync(this.passwordFile, 'utf8').trim();
    for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
      if (gone) throw new Error(`Redis stopped at start; see ${this.log.file}`);
      if (await answersPing(this.port, password)) return child;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    child.kill('SIGKILL');
    throw new Error('Redis did not answer within 10 s');
  }

  static async stop(child) {
    if (child.exitCode !== null || child.signalCode !== null) return;
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await child.exited;
    clearTimeout(timer);
  }
}

module.exports = { Redis };
