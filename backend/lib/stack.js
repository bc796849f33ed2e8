// The whole backend on one machine: the private PostgreSQL cluster and one or more
// parse-server instances on loopback, each a child process of this one. Used by
// scripts/backend, the tests and the benchmark.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { Cluster } = require('./cluster');

const SERVER = path.join(__dirname, '..', 'server.js');

function serverEnv(cluster, port, extra) {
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
    FG_PORT: String(port),
    ...extra,
  };
}

// Starts one instance and resolves once it serves requests. `output` is 'inherit' or a
// file path that receives its console output.
function startServer(cluster, port, { output = 'inherit', env = {} } = {}) {
  return new Promise((resolve, reject) => {
    let stdio = ['ignore', 'inherit', 'inherit', 'ipc'];
    let fd = null;
    if (output !== 'inherit') {
      fd = fs.openSync(output, 'a');
      stdio = ['ignore', fd, fd, 'ipc'];
    }
    // A larger young generation: each request makes much short-lived garbage, and fewer
    // scavenges save about a tenth of the CPU. FG_SERVER_NODE_ARGS adds flags (--cpu-prof).
    const nodeArgs = ['--max-semi-space-size=64',
      ...(process.env.FG_SERVER_NODE_ARGS || '').split(' ').filter(Boolean)];
    const child = spawn(process.execPath, [...nodeArgs, SERVER], {
      env: serverEnv(cluster, port, env),
      stdio,
      detached: true,
    });
    if (fd !== null) fs.closeSync(fd);
    child.exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
    child.port = port;
    const onExit = ({ code, signal }) => reject(new Error(
      `parse-server on port ${port} stopped at start (${signal || code})` +
      (output !== 'inherit' ? `; see ${output}` : '')));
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
  constructor({ dataDir, pgPort, ports, output = 'inherit', env = {} }) {
    this.cluster = new Cluster({ dataDir, port: pgPort });
    this.ports = ports;
    this.output = output;
    this.env = env;
    this.servers = [];
  }

  // Instances start one after the other: the first makes the schema and the indexes, the
  // others find them made.
  async start() {
    await this.cluster.start();
    try {
      for (const [i, port] of this.ports.entries()) {
        const output = this.output === 'inherit' ? 'inherit' : `${this.output}.${i}`;
        this.servers.push(await startServer(this.cluster, port, { output, env: this.env }));
      }
    } catch (error) {
      await this.stop();
      throw error;
    }
    return this;
  }

  async addServer(port, options = {}) {
    const output = this.output === 'inherit' ? 'inherit' : `${this.output}.${this.servers.length}`;
    const child = await startServer(this.cluster, port, { output, env: this.env, ...options });
    this.servers.push(child);
    return child;
  }

  async stop() {
    await Promise.all(this.servers.map(stopServer));
    this.servers = [];
    await this.cluster.stop();
  }
}

module.exports = { Stack, startServer, stopServer };
