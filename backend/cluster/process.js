// A service process on one host: started in the host's namespace (as a given account
// when asked), its output redacted into a log file, resolved once a readiness check
// passes; stopped with a signal and killed when it lingers. The children have the shape
// lib/supervisor.js keeps running (an `exited` promise).
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { logOutput } = require('../lib/child_log');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Starts `cmd` on `host` of `network`; `ready()` resolves true once it serves.
async function launch(network, host, cmd, args, { user = null, log, ready, timeoutMs = 30000, what = cmd }) {
  const child = network.spawn(host, cmd, args, { stdio: ['ignore', 'pipe', 'pipe'], detached: true }, user);
  logOutput(child, log);
  child.exited = new Promise((resolve) => child.once('close', (code, signal) => resolve({ code, signal })));
  let gone = false;
  child.exited.then(() => { gone = true; });
  for (const deadline = Date.now() + timeoutMs; Date.now() < deadline;) {
    if (gone) throw new Error(`${what} on ${host} stopped at start; see ${log.file}`);
    if (await ready()) return child;
    await sleep(100);
  }
  child.kill('SIGKILL');
  throw new Error(`${what} on ${host} was not ready within ${timeoutMs / 1000} s; see ${log.file}`);
}

// A halt function for the supervisor: `signal`, then SIGKILL after `graceMs`.
function halter(signal = 'SIGTERM', graceMs = 10000) {
  return async (child) => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    child.kill(signal);
    const timer = setTimeout(() => child.kill('SIGKILL'), graceMs);
    await child.exited;
    clearTimeout(timer);
  };
}

// Runs a short command on `host` and answers whether it succeeded within `timeoutMs`
// (with its output): the checks of services that listen only inside their namespace.
function probe(network, host, cmd, args, { timeoutMs = 2000, input } = {}) {
  return new Promise((resolve) => {
    const child = network.spawn(host, cmd, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.resume();
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    child.on('error', () => {});
    child.on('close', (code) => {
      clearTimeout(timer);
      resolve({ ok: code === 0, out });
    });
    child.stdin.end(input || '');
  });
}

// The OS account a service runs as (Debian's packages make postgres, etcd and redis).
function account(name) {
  const id = (flag) => {
    const r = spawnSync('id', [flag, name], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`no OS account "${name}"; run scripts/setup`);
    return Number(r.stdout.trim());
  };
  return { name, uid: id('-u'), gid: id('-g') };
}

// A folder only `user` can open, in a host folder that every service account may enter.
function ownedFolder(dir, user) {
  fs.mkdirSync(path.dirname(dir), { recursive: true, mode: 0o755 });
  fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  fs.chownSync(dir, user.uid, user.gid);
  fs.chmodSync(dir, 0o700);
  return dir;
}

// A file of mode 0600 owned by `user`, for a service's configuration with its passwords.
function ownedFile(file, text, user) {
  fs.writeFileSync(file, text, { mode: 0o600 });
  fs.chmodSync(file, 0o600);
  fs.chownSync(file, user.uid, user.gid);
  return file;
}

module.exports = { launch, halter, probe, sleep, account, ownedFolder, ownedFile };
