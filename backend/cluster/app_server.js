// One parse-server host: server.js, unchanged, in the host's namespace, listening on all
// of the host's addresses; it reaches PostgreSQL's leader and Redis's master through the
// balancer host, and believes X-Forwarded-For from that host alone.
'use strict';

const path = require('node:path');

const { logOutput } = require('../lib/child_log');
const { LogFile } = require('../lib/log_file');
const { DB_NAME, DB_ROLE } = require('../lib/cluster');
const { halter } = require('./process');

const SERVER = path.join(__dirname, '..', 'server.js');
const PORT = 1338;

class AppServer {
  // balancer: the ClusterBalancer; secrets: the files of keys and passwords; env: more
  // variables (FG_SETTINGS).
  constructor(network, { name, logsDir, balancer, secrets, env = {} }) {
    Object.assign(this, { network, name, logsDir, balancer, secrets, env });
    this.address = network.host(name).address;
    this.port = PORT;
  }

  environment() {
    return {
      NODE_ENV: 'production',
      ...process.env,
      FG_HOST: '0.0.0.0',
      FG_PORT: String(this.port),
      FG_DATABASE_URI: `postgres://${DB_ROLE}@${this.balancer.address}:${this.balancer.pgPort}/${DB_NAME}`,
      FG_DATABASE_PASSWORD_FILE: this.secrets.database,
      FG_MASTER_KEY_FILE: this.secrets.masterKey,
      FG_MAINTENANCE_KEY_FILE: this.secrets.maintenanceKey,
      FG_REDIS_URL: `redis://${this.balancer.address}:${this.balancer.redisPort}`,
      FG_REDIS_PASSWORD_FILE: this.secrets.redis,
      FG_TRUST_PROXY: this.balancer.address,
      FG_LOGS_FOLDER: this.logsDir,
      FG_LOG_NAME: `parse-server-${this.name}`,
      ...this.env,
    };
  }

  // Resolves once server.js says it serves (its schema set up).
  start() {
    if (!this.log) this.log = new LogFile(path.join(this.logsDir, `server-${this.name}.out`));
    return new Promise((resolve, reject) => {
      const child = this.network.spawn(this.name, process.execPath, ['--max-semi-space-size=64', SERVER],
        { env: this.environment(), stdio: ['ignore', 'pipe', 'pipe', 'ipc'], detached: true });
      logOutput(child, this.log);
      child.exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
      child.exited.then(({ code, signal }) => reject(new Error(
        `parse-server on ${this.name} stopped at start (${signal || code}); see ${this.log.file}`)));
      child.once('message', (message) => {
        if (message && message.ready) resolve(child);
      });
    });
  }
}

// Closing the channel asks server.js to shut down.
AppServer.stop = async (child) => {
  if (child.exitCode !== null || child.signalCode !== null) return;
  if (child.connected) child.disconnect();
  await halter('SIGTERM', 10000)(child);
};

module.exports = { AppServer };
