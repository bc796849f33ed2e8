// A private PostgreSQL cluster under a data directory, for one machine: created on first
// use, started in the foreground as a child of this process, reached by parse-server over
// loopback TCP with a password and by the set-up tools over a Unix socket that only the
// cluster's own OS user can open.
//
// Layout of the data directory:
//   pg/        the cluster (owned by the user that runs PostgreSQL, mode 0700)
//   run/       its Unix socket
//   secrets/   master.key, maintenance.key, db.password (mode 0600, never printed)
//   logs/      every log file (mode 0600 in a folder of mode 0700, rotated by size):
//              postgres.log, parse-server's, and those of the load balancer and Redis
//
// PostgreSQL refuses to run as root; when this process is root the cluster runs as the
// `postgres` account (or FG_PG_USER), otherwise as the current user.
'use strict';

const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');

const { spawnOwned } = require('./children');
const { logOutput } = require('./child_log');
const { LogFile, privateFolder } = require('./log_file');

const PG_BIN = process.env.FG_PG_BIN || '/usr/lib/postgresql/15/bin';
const DB_NAME = 'fennigold';
const DB_ROLE = 'fennigold';

function osAccount() {
  if (process.getuid() !== 0) {
    return { uid: process.getuid(), gid: process.getgid(), name: require('node:os').userInfo().username };
  }
  const name = process.env.FG_PG_USER || 'postgres';
  const id = (flag) => {
    const r = spawnSync('id', [flag, name], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`cluster: no OS account "${name}" to run PostgreSQL as`);
    return Number(r.stdout.trim());
  };
  return { uid: id('-u'), gid: id('-g'), name };
}

// A free TCP port on loopback, for throwaway clusters and servers.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function writeSecret(file) {
  if (!fs.existsSync(file)) {
    fs.writeFileSync(file, crypto.randomBytes(32).toString('hex'), { mode: 0o600, flag: 'wx' });
  }
  fs.chmodSync(file, 0o600);
}

function run(cmd, args, options = {}) {
  const r = spawnSync(cmd, args, { encoding: 'utf8', ...options });
  if (r.error) throw r.error;
  if (r.status !== 0) {
    throw new Error(`${path.basename(cmd)} failed (${r.status}): ${(r.stderr || r.stdout || '').trim()}`);
  }
  return r.stdout;
}

class Cluster {
  constructor({ dataDir, port }) {
    this.dataDir = path.resolve(dataDir);
    this.port = port;
    this.pgDir = path.join(this.dataDir, 'pg');
    this.socketDir = path.join(this.dataDir, 'run');
    this.secretsDir = path.join(this.dataDir, 'secrets');
    this.logsDir = path.join(this.dataDir, 'logs');
    this.account = osAccount();
    this.child = null;
  }

  get masterKeyFile() { return path.join(this.secretsDir, 'master.key'); }
  get maintenanceKeyFile() { return path.join(this.secretsDir, 'maintenance.key'); }
  get passwordFile() { return path.join(this.secretsDir, 'db.password'); }

  // parse-server's connection, without the password (server.js reads it from its file).
  get databaseURI() { return `postgres://${DB_ROLE}@127.0.0.1:${this.port}/${DB_NAME}`; }

  asOwner(options = {}) {
    return { ...options, uid: this.account.uid, gid: this.account.gid, cwd: this.dataDir };
  }

  // Creates what is missing: the directories, the secrets and the cluster itself.
  prepare() {
    fs.mkdirSync(this.dataDir, { recursive: true });
    // The cluster's OS user must be able to reach its folders inside.
    fs.chmodSync(this.dataDir, 0o755);
    fs.mkdirSync(this.secretsDir, { recursive: true, mode: 0o700 });
    fs.chmodSync(this.secretsDir, 0o700);
    privateFolder(this.logsDir);
    for (const file of [this.masterKeyFile, this.maintenanceKeyFile, this.passwordFile]) writeSecret(file);

    for (const dir of [this.pgDir, this.socketDir]) {
      fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
      fs.chownSync(dir, this.account.uid, this.account.gid);
      fs.chmodSync(dir, 0o700);
    }
    const reach = spawnSync('test', ['-w', this.pgDir], this.asOwner({ cwd: '/' }));
    if (reach.status !== 0) {
      throw new Error(`cluster: the account "${this.account.name}" cannot enter ${this.pgDir}; ` +
        'choose a data directory under folders that it can open');
    }
    this.fresh = !fs.existsSync(path.join(this.pgDir, 'PG_VERSION'));
    if (this.fresh) {
      run(path.join(PG_BIN, 'initdb'),
        ['-D', this.pgDir, '-E', 'UTF8', '--locale=C.UTF-8', '--auth-local=peer', '--auth-host=reject'],
        this.asOwner());
    }
    // The application role signs in with its password, over loopback TCP or over the
    // socket (whose folder only this process's user and the cluster's can open); every
    // other role only as the same-named OS user over the socket, which the set-up uses.
    const hba = path.join(this.pgDir, 'pg_hba.conf');
    fs.writeFileSync(hba,
      `local ${DB_NAME} ${DB_ROLE} scram-sha-256\n` +
      'local all all peer\n' +
      `host ${DB_NAME} ${DB_ROLE} 127.0.0.1/32 scram-sha-256\n`);
    fs.chownSync(hba, this.account.uid, this.account.gid);
  }

  async start() {
    this.prepare();
    this.stopStale();
    if (!this.log) this.log = new LogFile(path.join(this.logsDir, 'postgres.log'));
    const settings = {
      listen_addresses: '127.0.0.1',
      port: String(this.port),
      unix_socket_directories: this.socketDir,
      max_connections: '200',
      shared_buffers: '256MB',
      password_encryption: 'scram-sha-256',
      // A failing statement holds what the client sent (a password hash, for one): the
      // error is logged, the statement never.
      log_min_error_statement: 'panic',
    };
    const args = ['-D', this.pgDir];
    for (const [key, value] of Object.entries(settings)) args.push('-c', `${key}=${value}`);
    // Its own process group: a Ctrl-C in the terminal reaches only the supervisor, which
    // stops parse-server first and PostgreSQL last. A fast shutdown when the supervisor
    // dies (lib/children.js).
    this.child = spawnOwned(this.dataDir, 'postgres', path.join(PG_BIN, 'postgres'), args,
      this.asOwner({ stdio: ['ignore', 'pipe', 'pipe'], detached: true }), 'SIGINT');
    logOutput(this.child, this.log);
    this.child.exited = new Promise((resolve) => this.child.once('exit', (code, signal) => resolve({ code, signal })));
    this.exited = this.child.exited;
    await this.waitReady();
    if (this.fresh) this.createDatabase();
    return this.child;
  }

  // A postmaster left over from a run that was killed outright holds the lock file; it is
  // this directory's own, so stop it before starting anew.
  stopStale() {
    if (!fs.existsSync(path.join(this.pgDir, 'postmaster.pid'))) return;
    const status = spawnSync(path.join(PG_BIN, 'pg_ctl'), ['status', '-D', this.pgDir], this.asOwner());
    if (status.status === 0) {
      run(path.join(PG_BIN, 'pg_ctl'), ['stop', '-D', this.pgDir, '-m', 'fast', '-w'], this.asOwner());
    }
  }

  async waitReady() {
    const deadline = Date.now() + 30000;
    let exited = false;
    this.exited.then(() => { exited = true; });
    while (Date.now() < deadline) {
      if (exited) {
        throw new Error(`cluster: PostgreSQL stopped at start; see ${this.log.file}`);
      }
      const r = spawnSync(path.join(PG_BIN, 'pg_isready'),
        ['-q', '-h', this.socketDir, '-p', String(this.port), '-d', 'postgres'], this.asOwner());
      if (r.status === 0) return;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error('cluster: PostgreSQL did not become ready within 30 s');
  }

  createDatabase() {
    const password = fs.readFileSync(this.passwordFile, 'utf8').trim();
    // Sent on standard input, never on a command line. The password is hex, so it needs
    // no quoting.
    this.psql(`CREATE ROLE ${DB_ROLE} LOGIN PASSWORD '${password}';\n` +
      `CREATE DATABASE ${DB_NAME} OWNER ${DB_ROLE};\n`, { database: 'postgres' });
  }

  // Runs SQL as the cluster's superuser over the private socket; returns psql's output.
  psql(sql, { database = DB_NAME, args = [] } = {}) {
    return run(path.join(PG_BIN, 'psql'),
      ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-h', this.socketDir, '-p', String(this.port), '-d', database, ...args],
      this.asOwner({ input: sql, maxBuffer: 64 * 1024 * 1024 }));
  }

  // The same, streaming a file into standard input (COPY ... FROM STDIN).
  psqlFromFile(sql, file, { database = DB_NAME } = {}) {
    const input = fs.openSync(file, 'r');
    try {
      return run(path.join(PG_BIN, 'psql'),
        ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-h', this.socketDir, '-p', String(this.port), '-d', database, '-c', sql],
        this.asOwner({ stdio: [input, 'pipe', 'pipe'] }));
    } finally {
      fs.closeSync(input);
    }
  }

  // Fast shutdown: open transactions are rolled back, the cluster is left consistent.
  async stop(child = this.child) {
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    child.kill('SIGINT');
    const timer = setTimeout(() => child.kill('SIGQUIT'), 20000);
    await child.exited;
    clearTimeout(timer);
  }
}

module.exports = { Cluster, freePort, writeSecret, DB_NAME, DB_ROLE };
