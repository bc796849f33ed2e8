// The processes a supervisor starts end with it, even when it is killed outright:
//
// - PostgreSQL, Redis and HAProxy are started through setpriv(1) with a parent-death
//   signal, so the kernel stops each when the supervisor goes (parse-server instances
//   stop themselves when their channel to it closes: server.js);
// - each child is written down in DATA/run/children.json (pid, start time, program), and a
//   supervisor starting on the same data ends whatever is left there from one before it
//   (one that was stopped when its supervisor died, say), after checking that each is
//   still the process it wrote down: same pid, same start time, same program.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const SETPRIV = '/usr/bin/setpriv';
const records = new Map();

const recordFile = (dataDir) => path.join(dataDir, 'run', 'children.json');

function readRecord(dataDir) {
  try {
    return JSON.parse(fs.readFileSync(recordFile(dataDir), 'utf8'));
  } catch {
    return {};
  }
}

function writeRecord(dataDir, entries) {
  const file = recordFile(dataDir);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(`${file}.new`, JSON.stringify(entries), { mode: 0o600 });
  fs.renameSync(`${file}.new`, file);
}

// The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat), or null.
function startTime(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19];
  } catch {
    return null;
  }
}

function program(pid) {
  try {
    return fs.readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return null;
  }
}

// Whether `entry` still names the very process that was started.
function isOurs(entry) {
  return Number.isInteger(entry.pid) && entry.pid > 1 && startTime(entry.pid) === entry.started &&
    program(entry.pid) === entry.program;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function endProcess(entry) {
  try {
    process.kill(entry.pid, 'SIGCONT');
    process.kill(entry.pid, entry.signal || 'SIGTERM');
  } catch {
    return;
  }
  for (const deadline = Date.now() + 10000; Date.now() < deadline; await sleep(50)) {
    if (!isOurs(entry)) return;
  }
  if (isOurs(entry)) process.kill(entry.pid, 'SIGKILL');
}

// Ends what an earlier supervisor on `dataDir` left running; answers the names ended.
async function endLeftovers(dataDir) {
  const left = Object.entries(readRecord(dataDir)).filter(([, entry]) => isOurs(entry));
  await Promise.all(left.map(([, entry]) => endProcess(entry)));
  writeRecord(dataDir, {});
  records.set(dataDir, {});
  return left.map(([name]) => name);
}

function remember(dataDir, name, child, signal) {
  const entries = records.get(dataDir) || readRecord(dataDir);
  records.set(dataDir, entries);
  entries[name] = { pid: child.pid, started: startTime(child.pid), program: null, signal };
  writeRecord(dataDir, entries);
  child.once('exit', () => {
    if (entries[name] && entries[name].pid === child.pid) {
      delete entries[name];
      writeRecord(dataDir, entries);
    }
  });
}

// Once the child has become its program (setpriv executes it), its path is known.
function noteProgram(dataDir, name, pid) {
  const entry = (records.get(dataDir) || {})[name];
  if (!entry || entry.pid !== pid || entry.program) return;
  entry.program = program(pid);
  writeRecord(dataDir, records.get(dataDir));
}

// spawn(), for a program that must end with this process: `signal` is what it gets then
// (PostgreSQL's fast shutdown is SIGINT, for one). `name` tells it apart in the record.
function spawnOwned(dataDir, name, command, args, options, signal = 'SIGTERM') {
  const child = spawn(SETPRIV, [`--pdeathsig=${signal.replace(/^SIG/, '')}`, '--', command, ...args], options);
  if (child.pid) {
    remember(dataDir, name, child, signal);
    // setpriv executes the program within moments; until then /proc names setpriv.
    const check = setInterval(() => {
      if (child.exitCode !== null || child.signalCode !== null) clearInterval(check);
      else if (program(child.pid) !== SETPRIV) {
        clearInterval(check);
        noteProgram(dataDir, name, child.pid);
      }
    }, 20);
    check.unref();
  }
  return child;
}

// A child that ends by itself with this process (a parse-server instance), written down
// for endLeftovers all the same.
function rememberChild(dataDir, name, child) {
  if (!child.pid) return;
  remember(dataDir, name, child, 'SIGTERM');
  noteProgram(dataDir, name, child.pid);
}

module.exports = { spawnOwned, rememberChild, endLeftovers, isOurs };
