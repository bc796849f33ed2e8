// The many-machine form under failures: each host a network namespace (cluster/), 16
// players uploading from the client host while one part after another is lost. For each
// fault: no acknowledged upload lost, the uploads going on, the failed requests counted,
// and for the database the time until another node is leader, with never two nodes
// taking writes at once.
//
// It needs root (network namespaces). Where it cannot make them it fails and says why;
// FG_CLUSTER_TEST=skip turns that into a skip, for machines known to lack the right.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const { ClusterClient } = require('../cluster/client');
const { ClusterStack } = require('../cluster/cluster_stack');
const { unsupportedReason } = require('../cluster/network');
const { sleep } = require('../cluster/process');
const { DB_NAME } = require('../lib/cluster');
const { runId } = require('./helpers');

const SETTINGS = path.join(__dirname, '..', '..', 'settings', 'fennigold.json');
const PLAYERS = 16;
const NEW_LEADER_WITHIN_MS = 15000;

const cannot = unsupportedReason();
const skip = cannot && process.env.FG_CLUSTER_TEST === 'skip' ? `cluster test skipped: ${cannot}` : false;

let stack;
let client;
let players;
let dataDir;
const table = [];

before(async () => {
  if (skip) return;
  if (cannot) throw new Error(`the cluster test cannot run here: ${cannot} (FG_CLUSTER_TEST=skip skips it)`);
  dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-cluster-test-'));
  stack = await new ClusterStack({ dataDir, clientAddresses: 2, say: () => {}, env: { FG_SETTINGS: SETTINGS } }).start();
  client = await new ClusterClient(stack, SETTINGS).start();
  players = await client.call('players', { count: PLAYERS, prefix: `c${runId}p` });
});

after(async () => {
  if (client) client.stop();
  if (stack) await stack.stop();
  if (table.length) {
    const ms = (x) => (x === null ? '-' : `${x} ms`);
    console.log('| fault | uploads acknowledged | acknowledged lost | failed requests | first to last failure | old leader takes no writes after | new leader after |');
    console.log('|---|---|---|---|---|---|---|');
    for (const r of table) {
      console.log(`| ${r.fault} | ${r.acked} | ${r.lost} | ${r.failed} | ${ms(r.failingMs)} | ${ms(r.oldGoneMs)} | ${ms(r.leaderMs)} |`);
    }
  }
  if (dataDir && !process.env.FG_KEEP_TEST_DATA) fs.rmSync(dataDir, { recursive: true, force: true });
});

async function waitFor(what, check, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const value = await check();
    if (value) return value;
    await sleep(100);
  }
  throw new Error(`${what}: not within ${ms} ms`);
}

// The stored credits of every player, read on the leader's own PostgreSQL.
async function stored() {
  const [leader] = await stack.writers();
  const ids = players.map((p) => `'${p.scoreId}'`).join(',');
  const r = await leader.sql(`SELECT "objectId", totalcredits FROM "Score" WHERE "objectId" IN (${ids})`, { database: DB_NAME });
  assert.ok(r.ok, `the leader ${leader.name} answers`);
  return new Map(r.out.trim().split('\n').map((l) => l.split('|')).map(([id, c]) => [id, Number(c)]));
}

// Watches which nodes take writes, every 100 ms until stopped: when a node other than
// `old` became leader, and whether two ever took writes at once.
function watchLeaders(old) {
  const watch = { newLeaderAt: null, newLeader: null, oldGoneAt: null, both: [], stop: false };
  watch.done = (async () => {
    while (!watch.stop) {
      const writers = await stack.writers();
      if (!writers.includes(old) && watch.oldGoneAt === null) watch.oldGoneAt = Date.now();
      if (writers.length > 1) watch.both.push(writers.map((n) => n.name).join('+'));
      const other = writers.find((n) => n !== old);
      if (other && watch.newLeaderAt === null) {
        watch.newLeaderAt = Date.now();
        watch.newLeader = other;
      }
      await sleep(100);
    }
  })();
  return watch;
}

// Runs the upload stream, applies `fault` 1.5 s in, waits until the uploads have gone on
// for `runOnMs` after the fault (after a new leader, when one is expected), stops the
// stream, undoes the fault (`heal`, whatever happened) and checks what is stored.
// Answers the row of the table.
async function underFault(name, fault, { newLeader = false, runOnMs = 3000, heal = null } = {}) {
  await stack.settled();
  const [leader] = await stack.writers();
  const watch = watchLeaders(leader);
  for (const p of players) p.start = (p.lastSent || 0) + 1;
  await client.call('stream', { players });
  let result;
  let faultAt;
  try {
    await sleep(1500);
    faultAt = Date.now();
    await fault(leader);
    if (newLeader) await waitFor('a new leader', () => watch.newLeaderAt, NEW_LEADER_WITHIN_MS + 5000);
    const resumedFrom = Date.now();
    await waitFor('uploads resumed', async () => (await client.call('progress')).lastAck > resumedFrom, 15000);
    await sleep(runOnMs);
  } finally {
    result = await client.call('stop');
    watch.stop = true;
    await watch.done;
    if (heal) await heal();
  }

  const values = await stored();
  const lost = result.players.filter((p) => !(values.get(p.scoreId) >= p.lastAcked));
  const beyond = result.players.filter((p) => values.get(p.scoreId) > p.lastSent);
  for (const p of result.players) Object.assign(players.find((q) => q.scoreId === p.scoreId), p);
  const failedAt = result.failures.map((f) => f.at);
  const row = {
    fault: name, acked: result.acked, lost: lost.length, failed: result.failed,
    failingMs: failedAt.length ? Math.max(...failedAt) - Math.min(...failedAt) : 0,
    leaderMs: newLeader ? watch.newLeaderAt - faultAt : null,
    oldGoneMs: newLeader ? watch.oldGoneAt - faultAt : null,
    newLeader: watch.newLeader, both: watch.both,
  };
  table.push(row);
  assert.deepEqual(lost.map((p) => `${p.name}: stored ${values.get(p.scoreId)}, acknowledged ${p.lastAcked}`), []);
  assert.deepEqual(beyond.map((p) => p.name), [], 'nothing stored that was never sent');
  assert.deepEqual(watch.both, [], 'never two nodes taking writes');
  if (newLeader) assert.ok(row.leaderMs < NEW_LEADER_WITHIN_MS, `a new leader after ${row.leaderMs} ms`);
  else assert.equal(watch.newLeader, null, 'the leader stays');
  return row;
}

// The old leader is back as a standby streaming from the new one (rewound when it had
// gone further), and one synchronous standby is named by both the leader and etcd.
async function rejoined(node) {
  await waitFor(`${node.name} streaming from the new leader`, async () => (await stack.streaming()).includes(node.name), 60000);
  await stack.settled();
}

describe('cluster under faults', { skip, timeout: 6 * 60 * 1000 }, () => {
  test('the leader\'s PostgreSQL killed: another node leads within 15 s, nothing acknowledged lost, the old one rejoins', async () => {
    let old;
    await underFault('leader PostgreSQL killed (SIGKILL)', async (leader) => {
      old = leader;
      process.kill(leader.postmasterPid(), 'SIGKILL');
    }, { newLeader: true });
    await rejoined(old);
  });

  test('the leader\'s host cut off: it stops taking writes before another leads, and rejoins as a replica', async () => {
    let old;
    const row = await underFault('leader host cut off (nftables)', async (leader) => {
      old = leader;
      stack.network.cutOff(leader.name);
    }, { newLeader: true, heal: async () => {
      // Patroni's own rule: the leader that cannot renew its lock demotes itself.
      const demoted = !(await old.acceptsWrites());
      stack.network.reconnect(old.name);
      assert.ok(demoted, 'the cut-off leader takes no writes');
    } });
    assert.notEqual(row.newLeader, old);
    await rejoined(old);
  });

  test('the etcd leader stopped: play goes on, the database leader stays', async () => {
    const leaders = await Promise.all(stack.etcd.map((m) => m.isLeader()));
    const member = stack.etcd[Math.max(0, leaders.indexOf(true))];
    const unit = stack.unit(`etcd ${member.name}`);
    await underFault(`etcd member ${member.name} stopped`, () => unit.stop(), { runOnMs: 5000, heal: () => unit.start() });
    await waitFor('etcd healthy again', () => member.healthy(), 20000);
  });

  test('the Redis master stopped: Sentinel promotes the replica, play goes on, the old master returns as a replica', async () => {
    const roles = await Promise.all(stack.redis.map((r) => r.role()));
    const master = stack.redis[roles.indexOf('master')];
    const other = stack.redis.find((r) => r !== master);
    const unit = stack.unit(`redis ${master.name}`);
    await underFault(`Redis master ${master.name} stopped`, () => unit.stop(), { runOnMs: 3000, heal: () => unit.start() });
    assert.equal(await other.role(), 'master');
    await waitFor(`${master.name} a replica`, async () => (await master.role()) === 'slave', 20000);
  });

  test('a parse-server host cut off: the balancer sends everything to the other', async () => {
    const app = stack.apps[0];
    await underFault(`parse-server host ${app.name} cut off`, async () => stack.network.cutOff(app.name),
      { runOnMs: 3000, heal: () => stack.network.reconnect(app.name) });
  });
});
