// scripts/backend's supervisor (run.js) killed outright: what it started ends with it, and
// a supervisor started again on the same data ends what was left (here a HAProxy that
// was stopped, and so could not act on its parent's death) and serves within 30 s.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');

const { freePort } = require('../lib/cluster');
const { api, mountPath } = require('./helpers');

const RUN = path.join(__dirname, '..', 'run.js');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const alive = (pid) => {
  try {
    return !fs.readFileSync(`/proc/${pid}/stat`, 'utf8').match(/\) [ZX] /);
  } catch {
    return false;
  }
};

function supervisor(dataDir, settingsFile, pgPort) {
  const child = spawn(process.execPath, [RUN, '--data-dir', dataDir, '--pg-port', String(pgPort), '--instances', '2'], {
    env: { ...process.env, FG_SETTINGS: settingsFile }, stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.output = '';
  for (const stream of [child.stdout, child.stderr]) stream.on('data', (d) => { child.output += d; });
  child.exited = new Promise((resolve) => child.once('exit', resolve));
  return child;
}

async function servesWithin(base, ms) {
  const started = Date.now();
  while (Date.now() - started < ms) {
    const r = await api(base, 'GET', '/ready', { localAddress: '127.0.0.1' }).catch(() => ({ status: 0 }));
    if (r.status === 200) return Date.now() - started;
    await sleep(100);
  }
  throw new Error(`not serving within ${ms} ms`);
}

const recorded = (dataDir) => JSON.parse(fs.readFileSync(path.join(dataDir, 'run', 'children.json'), 'utf8'));

test('the supervisor killed outright: its children end with it, a new one ends what was left and serves within 30 s', async () => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-backend-test-'));
  const settings = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'settings', 'fennigold.json'), 'utf8'));
  const front = await freePort();
  settings.backend.url = `http://127.0.0.1:${front}${mountPath}`;
  const settingsFile = path.join(dataDir, 'settings.json');
  fs.writeFileSync(settingsFile, JSON.stringify(settings));
  const base = `http://127.0.0.1:${front}${mountPath}`;
  const pgPort = await freePort();
  let second = null;
  try {
    const first = supervisor(dataDir, settingsFile, pgPort);
    await servesWithin(base, 60000);
    const children = recorded(dataDir);
    assert.deepEqual(Object.keys(children).sort(),
      ['haproxy', 'postgres', 'redis', ...Object.keys(children).filter((n) => n.startsWith('parse-server-'))].sort());
    assert.equal(Object.keys(children).length, 5, Object.keys(children).join(' '));

    first.kill('SIGKILL');
    await first.exited;
    const pending = () => Object.entries(children).filter(([, c]) => alive(c.pid)).map(([name]) => name);
    for (const deadline = Date.now() + 10000; Date.now() < deadline && pending().length;) await sleep(100);
    assert.deepEqual(pending(), [], 'left running after the supervisor died');

    // What a supervisor could still leave (a child stuck where no signal reaches it, say),
    // written down as it writes its children: one process that is what the record says,
    // and one whose pid the record names but that started at another time, which is not
    // the supervisor's to end.
    const stray = spawn('/usr/bin/sleep', ['300'], { detached: true, stdio: 'ignore' });
    const other = spawn('/usr/bin/sleep', ['300'], { detached: true, stdio: 'ignore' });
    await sleep(100);
    const identity = (pid) => ({ pid, started: fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[19], program: fs.readlinkSync(`/proc/${pid}/exe`) });
    fs.writeFileSync(path.join(dataDir, 'run', 'children.json'), JSON.stringify({
      stray: identity(stray.pid), other: { ...identity(other.pid), started: '1' },
    }));
    const stuck = stray.pid;

    second = supervisor(dataDir, settingsFile, pgPort);
    const took = await servesWithin(base, 30000);
    assert.ok(!alive(stuck), 'the process left behind was ended');
    assert.ok(alive(other.pid), 'a process that is not the one written down was left alone');
    other.kill('SIGKILL');
    assert.match(second.output, /ended what a supervisor before left running: stray\n/);
    for (let i = 0; i < 20; i++) {
      const r = await api(base, 'GET', '/ready', { localAddress: '127.0.0.1' });
      assert.equal(r.status, 200, `request ${i} after a start that took ${took} ms`);
    }

    const again = recorded(dataDir);
    second.kill('SIGTERM');
    await second.exited;
    second = null;
    assert.deepEqual(Object.entries(again).filter(([, c]) => alive(c.pid)).map(([name]) => name), [], 'left running after a stop');
  } finally {
    if (second) {
      second.kill('SIGTERM');
      await second.exited;
    }
    if (!process.env.FG_KEEP_TEST_DATA) fs.rmSync(dataDir, { recursive: true, force: true });
  }
});
