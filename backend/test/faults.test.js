// The backend as deployed on one machine: HAProxy in front of two supervised instances,
// PostgreSQL and a shared Redis, all started here. Processes are killed outright while
// clients keep sending; what was acknowledged must stay, and what died must come back.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const { runId, startStack, api, where, client, PROGRESS } = require('./helpers');

let env;
let game;

before(async () => {
  env = await startStack({ instances: 2, balanced: true });
  game = client(env.base, env.masterKey);
});

after(async () => {
  if (env) await env.stop();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// How long the hung instance and the hung Redis stay stopped. The suite's pauses are just
// past what they prove (HAProxy's 2 s server timeout, the readiness checks); the long form
// (backend/README.md) stops them 40 s and 10 s:
//   FG_FAULT_INSTANCE_STOP_S=40 FG_FAULT_REDIS_STOP_S=10 node --test test/faults.test.js
const seconds = (name, fallback) => 1000 * Number(process.env[name] || fallback);
const INSTANCE_STOP_MS = seconds('FG_FAULT_INSTANCE_STOP_S', 3);
const REDIS_STOP_MS = seconds('FG_FAULT_REDIS_STOP_S', 3);

async function waitFor(what, check, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (await check()) return Date.now();
    await sleep(50);
  }
  throw new Error(`${what}: not within ${ms} ms`);
}

const ready = async (url) => (await api(url, 'GET', '/ready').catch(() => ({ status: 0 }))).status === 200;

async function storedCredits(players) {
  const rows = env.stack.cluster.psql(`SELECT "objectId", totalcredits FROM "Score" WHERE "objectId" IN (${
    players.map((p) => `'${p.scoreId}'`).join(',')})`, { args: ['-At', '-F', ' '] });
  return new Map(rows.trim().split('\n').map((l) => l.split(' ')).map(([id, c]) => [id, Number(c)]));
}

// Each player sends its uploads one after another, each with higher credits, until `stop`
// says so; answers the last acknowledged and the last sent value of each player, and the
// longest wait for an answer.
async function uploadStream(players, stop) {
  const log = { acked: 0, failed: 0, longest: 0, ackedAfter: (t) => log.times.filter((x) => x > t).length, times: [] };
  await Promise.all(players.map(async (p) => {
    p.lastAcked = 0;
    p.lastSent = 0;
    for (let credits = (p.nextCredits || 1); !stop(); credits++) {
      p.lastSent = credits;
      p.nextCredits = credits + 1;
      const sent = Date.now();
      const r = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: credits } })
        .catch(() => ({ status: 0 }));
      log.longest = Math.max(log.longest, Date.now() - sent);
      if (r.status === 200) {
        p.lastAcked = credits;
        log.acked++;
        log.times.push(Date.now());
      } else {
        log.failed++;
      }
    }
  }));
  return log;
}

// How many acknowledged uploads the database lost: players whose stored credits are below
// the last value they were told was written.
async function lostAcknowledged(players) {
  const stored = await storedCredits(players);
  return players.filter((p) => !(stored.get(p.scoreId) >= p.lastAcked)).map((p) => `${p.name}: stored ${stored.get(p.scoreId)}, acknowledged ${p.lastAcked}`);
}

let streamers = null;
async function streamPlayers() {
  if (!streamers) {
    streamers = [];
    for (let i = 0; i < 16; i++) streamers.push(await game.player(`hung${i}-${runId}`));
  }
  return streamers;
}

describe('faults', () => {
  test('one instance stopped under a stream of uploads: out within 2 s, and what it runs when it resumes undoes nothing', async (t) => {
    const players = await streamPlayers();
    const victim = env.stack.servers[0].child;
    let stoppedAt = Infinity;
    let resumedAt = Infinity;
    // Stopped longer than HAProxy's 2 s server timeout: the requests it holds are sent
    // to the other instance and answered there, and run here again when it resumes. The
    // players stop uploading then (as the game does when it is put away), so that
    // nothing newer would cover a value put back.
    const fault = (async () => {
      await sleep(1000);
      stoppedAt = Date.now();
      victim.kill('SIGSTOP');
      await sleep(INSTANCE_STOP_MS);
      resumedAt = Date.now();
      victim.kill('SIGCONT');
    })();
    const stream = await uploadStream(players, () => Date.now() > resumedAt);
    await fault;
    await sleep(500); // what the resumed instance still had to run

    const lost = await lostAcknowledged(players);
    t.diagnostic(`instance stopped ${INSTANCE_STOP_MS / 1000} s: ${stream.acked} acknowledged, ${stream.failed} failed, ` +
      `longest wait ${stream.longest} ms, ${lost.length} acknowledged lost`);
    assert.deepEqual(lost, [], 'acknowledged uploads lost');
    assert.ok(stream.longest < 2600, `an upload waited ${stream.longest} ms`);
    assert.ok(stream.ackedAfter(stoppedAt + 2100) > 100, 'the other instance answered while this one was stopped');
    assert.equal(stream.failed, 0);
    await waitFor('the stopped instance back in service', () => ready(env.base), 5000);
  });

  test('Redis stopped: quick answers throughout (no request waits 2 s), nothing acknowledged lost, service back when it resumes', async (t) => {
    const players = await streamPlayers();
    const redis = env.stack.units.redis.child;
    const stopAt = Date.now() + REDIS_STOP_MS + 2000;
    const fault = (async () => {
      await sleep(500);
      redis.kill('SIGSTOP');
      // Long enough for any request that waits on Redis to show it (2 s), and for the
      // readiness checks to take both instances out.
      await sleep(REDIS_STOP_MS);
      redis.kill('SIGCONT');
    })();
    const board = `/classes/Score${where({ totalcredits: { $gte: 0 } })}&limit=100`;
    let slowestOther = 0;
    const others = (async () => {
      while (Date.now() < stopAt) {
        const sent = Date.now();
        await api(env.base, 'GET', board).catch(() => null);
        await api(env.base, 'POST', '/login', { body: { username: players[0].name, password: players[0].password } }).catch(() => null);
        slowestOther = Math.max(slowestOther, Date.now() - sent);
      }
    })();
    const stream = await uploadStream(players, () => Date.now() > stopAt);
    await Promise.all([fault, others]);

    const lost = await lostAcknowledged(players);
    t.diagnostic(`Redis stopped ${REDIS_STOP_MS / 1000} s: ${stream.acked} acknowledged, ${stream.failed} refused, ` +
      `longest upload ${stream.longest} ms, longest query and log-in ${slowestOther} ms, ${lost.length} acknowledged lost`);
    assert.ok(stream.longest < 2000, `an upload waited ${stream.longest} ms`);
    assert.ok(slowestOther < 2000, `a query and a log-in took ${slowestOther} ms`);
    assert.deepEqual(lost, [], 'acknowledged uploads lost');
    await waitFor('ready again', () => ready(env.base), 5000);
    const p = players[1];
    const r = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: p.nextCredits } });
    assert.equal(r.status, 200, JSON.stringify(r.body));
  });

  test('Redis, HAProxy and PostgreSQL each killed under a stream of uploads: each comes back, nothing acknowledged lost', async (t) => {
    const players = await streamPlayers();
    for (const unit of ['redis', 'balancer', 'postgres']) {
      const supervised = env.stack.units[unit];
      const restarts = supervised.restarts;
      let back = false;
      const fault = (async () => {
        await sleep(300);
        supervised.child.kill('SIGKILL');
        await waitFor(`${unit} restarted`, async () => supervised.restarts > restarts && ready(env.base), 30000);
        back = true;
      })();
      let backAt = Infinity;
      const stream = await uploadStream(players, () => {
        if (back && backAt === Infinity) backAt = Date.now();
        return Date.now() > backAt + 500;
      });
      await fault;
      const lost = await lostAcknowledged(players);
      t.diagnostic(`${unit} killed: ${stream.acked} acknowledged, ${stream.failed} failed, ${lost.length} acknowledged lost`);
      assert.deepEqual(lost, [], `${unit}: acknowledged uploads lost`);
      assert.ok(stream.ackedAfter(backAt) > 0, `${unit}: uploads acknowledged after its restart`);
    }
  });

  test('one instance killed under a stream of uploads: the other serves, the dead one comes back, nothing acknowledged is lost', async () => {
    const players = [];
    for (let i = 0; i < 16; i++) players.push(await game.player(`stream${i}-${runId}`));
    const victim = env.stack.servers[0];
    const started = Date.now();
    let killedAt = Infinity;
    const stopAt = started + 6000;
    const killer = (async () => {
      await sleep(1500);
      killedAt = Date.now();
      victim.child.kill('SIGKILL');
    })();
    const stream = await uploadStream(players, () => Date.now() > stopAt);
    await killer;

    assert.ok(stream.ackedAfter(killedAt + 500) > 100, `the stream went on: ${stream.ackedAfter(killedAt + 500)} uploads after the kill`);
    assert.ok(stream.failed <= players.length, `${stream.failed} uploads failed`);
    await waitFor('the killed instance restarted', () => victim.restarts === 1 && ready(env.bases[0]), 15000);
    assert.ok(await ready(env.base));

    const stored = await storedCredits(players);
    for (const p of players) {
      const value = stored.get(p.scoreId);
      assert.ok(value >= p.lastAcked && value <= p.lastSent, `${p.name}: stored ${value}, acknowledged ${p.lastAcked}`);
    }
  });

  test('PostgreSQL killed: readiness false within 2 s, true again after its restart, no acknowledged write lost', async () => {
    const p = await game.player(`pg-${runId}`);
    const put = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: 424242 } });
    assert.equal(put.status, 200);
    const postgres = env.stack.units.postgres;
    const restarts = postgres.restarts;
    const killedAt = Date.now();
    postgres.child.kill('SIGKILL');
    const notReady = await waitFor('readiness false', async () => !(await ready(env.bases[0])) && !(await ready(env.bases[1])), 2000);
    assert.ok(notReady - killedAt < 2000);
    const down = await api(env.base, 'GET', `/classes/Score/${p.scoreId}`);
    assert.notEqual(down.status, 200, 'nothing is served from a dead database');

    // The supervisor counts a restart once PostgreSQL has come up, which may be a moment after
    // the instances can reach it again.
    await waitFor('ready again', async () => postgres.restarts > restarts && (await ready(env.bases[0])) &&
      (await ready(env.bases[1])) && (await ready(env.base)), 30000);
    const got = await api(env.base, 'GET', `/classes/Score/${p.scoreId}`);
    assert.equal(got.body.totalcredits, 424242);
    const after = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: 5 } });
    assert.equal(after.status, 200, JSON.stringify(after.body));
  });
});

// The inodes of the TCP sockets listening on this machine, from /proc/net/tcp and tcp6.
function listeningTcpInodes() {
  const inodes = new Set();
  for (const table of ['/proc/net/tcp', '/proc/net/tcp6']) {
    for (const line of fs.readFileSync(table, 'utf8').trim().split('\n').slice(1)) {
      const fields = line.trim().split(/\s+/);
      if (fields[3] === '0A') inodes.add(fields[9]);
    }
  }
  return inodes;
}

const socketInodes = (pid) => fs.readdirSync(`/proc/${pid}/fd`)
  .map((fd) => { try { return fs.readlinkSync(`/proc/${pid}/fd/${fd}`); } catch { return ''; } })
  .map((link) => /^socket:\[(\d+)\]$/.exec(link)?.[1]).filter(Boolean);

describe('behind the load balancer', () => {
  test('the instances listen on no TCP port, only on sockets in a folder of their owner alone', async () => {
    const listening = listeningTcpInodes();
    for (const unit of env.stack.servers) {
      assert.deepEqual(socketInodes(unit.child.pid).filter((inode) => listening.has(inode)), [], `${unit.address}: a TCP listener`);
      assert.ok(fs.lstatSync(unit.address).isSocket(), unit.address);
    }
    assert.equal(fs.statSync(env.stack.socketsDir).mode & 0o777, 0o700);
  });

  test('limits count the real client across both instances, whatever X-Forwarded-For it sends', async () => {
    const from = '127.0.0.5';
    const spoofed = (i) => ({ 'X-Forwarded-For': `198.51.100.${i}`, 'X-Real-IP': `198.51.100.${i}` });
    const statuses = async (count, send) => {
      const out = [];
      for (let i = 0; i < count; i++) out.push((await send(i)).status);
      return out;
    };
    const signups = await statuses(30, (i) => api(env.base, 'POST', '/users', {
      body: { username: `spoof${i}-${runId}`, password: 'pw' }, headers: spoofed(i), localAddress: from,
    }));
    assert.equal(signups.filter((s) => s === 201).length, 10, `sign-ups: ${signups.join(' ')}`);
    // HAProxy's log has a line for each refused sign-up, and none for the others.
    await sleep(200);
    const lines = fs.readFileSync(path.join(env.stack.cluster.logsDir, 'haproxy.log'), 'utf8').split('\n')
      .filter((l) => l.startsWith(`${from}:`));
    assert.deepEqual(lines.map((l) => / \d+\/\d+\/\d+\/-?\d+\/\d+ (\d{3}) /.exec(l)?.[1]), Array(20).fill('429'), lines.join('\n'));

    const logins = await statuses(21, (i) => api(env.base, 'POST', '/login', {
      body: { username: `nobody${i}-${runId}`, password: 'x' }, headers: spoofed(i), localAddress: '127.0.0.6',
    }));
    assert.deepEqual([logins.slice(0, 20).every((s) => s === 404), logins[20]], [true, 429], logins.join(' '));

    const board = `/classes/Score${where({ totalcredits: { $gte: 0 } })}&limit=100`;
    const finds = await statuses(61, (i) => api(env.base, 'GET', board, { headers: spoofed(i), localAddress: '127.0.0.7' }));
    assert.deepEqual([finds.slice(0, 60).every((s) => s === 200), finds[60]], [true, 429], finds.join(' '));
  });

  test('an upload received before the stored one changes nothing and is answered as written, on both write paths', async () => {
    const p = await game.player(`late-${runId}`);
    const now = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: 500 } });
    assert.equal(now.status, 200);
    // As a stopped instance runs a request after HAProxy answered it elsewhere: on the
    // instance's socket, with the balancer's receipt of a minute ago.
    const late = { 'X-Fg-Received': String((Date.now() - 60000) * 1000) };
    const paths = [
      ['the progress upload', {}],
      ['parse-server', { 'Content-Type': 'text/plain' }],
    ];
    for (const [label, headers] of paths) {
      const r = await api(env.bases[0], 'PUT', `/classes/Score/${p.scoreId}`, {
        session: p.session, body: { totalcredits: 1 }, headers: { ...late, ...headers },
      });
      assert.equal(r.status, 200, `${label}: ${JSON.stringify(r.body)}`);
      assert.equal((await storedCredits([p])).get(p.scoreId), 500, `${label}: the late write changed the Score`);
    }
    // A client's own header is replaced by HAProxy's receipt.
    const spoofed = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: 7 }, headers: late });
    assert.equal(spoofed.status, 200);
    assert.equal((await storedCredits([p])).get(p.scoreId), 7);
  });

  test('a log-out through one instance ends the session on the other at once', async () => {
    const user = await game.player(`shared-${runId}`);
    const me = (url) => api(url, 'GET', '/users/me', { session: user.session });
    const upload = (url) => api(url, 'PUT', `/classes/Score/${user.scoreId}`, { session: user.session, body: { totalcredits: 31 } });
    assert.equal((await me(env.bases[1])).status, 200);
    assert.equal((await upload(env.bases[1])).status, 200);
    assert.equal((await api(env.bases[0], 'POST', '/logout', { session: user.session, body: {} })).status, 200);
    assert.equal((await me(env.bases[1])).body.code, 209);
    assert.equal((await upload(env.bases[1])).body.code, 209, 'an upload');
  });

  test('an account deleted through one instance: its token is refused on the other at once, and makes no Score', async () => {
    const user = await game.player(`deleted-${runId}`);
    const on = (i, method, route, body) => api(env.bases[i], method, route, { session: user.session, body });
    // Both instances have the session in the shared cache.
    assert.equal((await on(1, 'GET', '/users/me')).status, 200);
    assert.equal((await on(1, 'PUT', `/classes/Score/${user.scoreId}`, { totalcredits: 3 })).status, 200);
    assert.equal((await on(0, 'POST', '/functions/deleteAccount', {})).status, 200);
    const after = [
      ['reads the account', 'GET', '/users/me'],
      ['uploads', 'PUT', `/classes/Score/${user.scoreId}`, { totalcredits: 4 }],
      ['makes a new Score', 'POST', '/classes/Score', { ...PROGRESS }],
    ];
    for (const [label, method, route, body] of after) {
      const r = await on(1, method, route, body);
      assert.equal(r.body.code, 209, `${label}: ${JSON.stringify(r.body)}`);
    }
    assert.equal(env.stack.cluster.psql(`SELECT count(*) FROM "Score" WHERE "userId" = '${user.id}'`, { args: ['-At'] }).trim(), '0');
  });
});
