// The backend as deployed on one machine: HAProxy in front of two supervised instances,
// PostgreSQL and a shared Redis, all started here. Processes are killed outright while
// clients keep sending; what was acknowledged must stay, and what died must come back.
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');

const { runId, startStack, api, where, client } = require('./helpers');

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
// says so; answers the last acknowledged and the last sent value of each player.
async function uploadStream(players, stop) {
  const log = { acked: 0, failed: 0, ackedAfter: (t) => log.times.filter((x) => x > t).length, times: [] };
  await Promise.all(players.map(async (p) => {
    p.lastAcked = 0;
    p.lastSent = 0;
    for (let credits = 1; !stop(); credits++) {
      p.lastSent = credits;
      const r = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: credits } })
        .catch(() => ({ status: 0 }));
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

describe('faults', () => {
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
    const killedAt = Date.now();
    postgres.child.kill('SIGKILL');
    const notReady = await waitFor('readiness false', async () => !(await ready(env.bases[0])) && !(await ready(env.bases[1])), 2000);
    assert.ok(notReady - killedAt < 2000);
    const down = await api(env.base, 'GET', `/classes/Score/${p.scoreId}`);
    assert.notEqual(down.status, 200, 'nothing is served from a dead database');

    // The supervisor counts a restart once PostgreSQL has come up, which may be a moment after
    // the instances can reach it again.
    await waitFor('ready again', async () => postgres.restarts === 1 && (await ready(env.bases[0])) &&
      (await ready(env.bases[1])) && (await ready(env.base)), 30000);
    const got = await api(env.base, 'GET', `/classes/Score/${p.scoreId}`);
    assert.equal(got.body.totalcredits, 424242);
    const after = await api(env.base, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: 5 } });
    assert.equal(after.status, 200, JSON.stringify(after.body));
  });
});

describe('behind the load balancer', () => {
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

    const logins = await statuses(21, (i) => api(env.base, 'POST', '/login', {
      body: { username: `nobody-${runId}`, password: 'x' }, headers: spoofed(i), localAddress: '127.0.0.6',
    }));
    assert.deepEqual([logins.slice(0, 20).every((s) => s === 404), logins[20]], [true, 429], logins.join(' '));

    const board = `/classes/Score${where({ totalcredits: { $gte: 0 } })}&limit=100`;
    const finds = await statuses(61, (i) => api(env.base, 'GET', board, { headers: spoofed(i), localAddress: '127.0.0.7' }));
    assert.deepEqual([finds.slice(0, 60).every((s) => s === 200), finds[60]], [true, 429], finds.join(' '));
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
});
