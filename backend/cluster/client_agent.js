// The players' side of the cluster, run on its client host (so that every request
// travels the hosts' own network) and driven by its parent over the IPC channel:
//
//   { op: 'players', count, prefix }       signs up players and makes their Score, as the game does
//   { op: 'stream' } ... { op: 'stop' }    each player uploads higher credits, one after another
//   { op: 'board', count }                 leaderboard queries one at a time: median and p99
//   { op: 'uploads', seconds, clients }    uploads as fast as `clients` clients send them
//
// Each answer is { id, result } or { id, error }. The rate limits count each client
// address, so requests are spread over the host's addresses (`addresses`), as players'
// requests come from many.
'use strict';

const http = require('node:http');

const [url, settingsFile, addressList] = process.argv.slice(2);
const { readSettings } = require('../lib/options');

const settings = readSettings(settingsFile);
const base = new URL(url);
const addresses = addressList.split(',');
const agents = new Map(addresses.map((a) => [a, new http.Agent({ keepAlive: true, maxSockets: 256 })]));
let nextAddress = 0;
const anyAddress = () => addresses[nextAddress++ % addresses.length];

const REQUEST_TIMEOUT_MS = 10000;
const FAILURE_PAUSE_MS = 200;

function request(method, route, { body, session, from = anyAddress() } = {}) {
  const payload = body === undefined ? null : Buffer.from(JSON.stringify(body));
  const headers = { 'X-Parse-Application-Id': settings.applicationId, 'X-Parse-REST-API-Key': settings.restApiKey };
  if (session) headers['X-Parse-Session-Token'] = session;
  if (payload) Object.assign(headers, { 'Content-Type': 'application/json', 'Content-Length': payload.length });
  return new Promise((resolve) => {
    const req = http.request({
      host: base.hostname, port: base.port, method, path: `${base.pathname.replace(/\/+$/, '')}${route}`,
      headers, agent: agents.get(from), localAddress: from,
    }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        let json = null;
        try { json = JSON.parse(Buffer.concat(chunks).toString('utf8')); } catch { /* not JSON */ }
        resolve({ status: res.statusCode, body: json });
      });
      res.on('error', () => resolve({ status: 0, body: null }));
    });
    req.on('error', () => resolve({ status: 0, body: null }));
    req.setTimeout(REQUEST_TIMEOUT_MS, () => req.destroy());
    if (payload) req.write(payload);
    req.end();
  });
}

async function makePlayers({ count, prefix }) {
  const players = [];
  // Sign-ups are limited to 10 per address in 10 minutes.
  const perAddress = 8;
  await Promise.all(Array.from({ length: count }, async (_, i) => {
    const from = addresses[Math.floor(i / perAddress) % addresses.length];
    const name = `${prefix}${i}`;
    const up = await request('POST', '/users', { body: { username: name, password: `pw-${name}` }, from });
    if (up.status !== 201) throw new Error(`sign-up ${name}: ${up.status} ${JSON.stringify(up.body)}`);
    const score = await request('POST', '/classes/Score', {
      session: up.body.sessionToken, from,
      body: { progressive: 0, totalcredits: 0, levelprogress: 0, level: 1, username: name, userId: up.body.objectId },
    });
    if (score.status !== 201) throw new Error(`Score ${name}: ${score.status} ${JSON.stringify(score.body)}`);
    players[i] = { name, session: up.body.sessionToken, scoreId: score.body.objectId, from };
  }));
  return players;
}

// One stream at a time: each player sends credits 1, 2, 3, ... each after the last answer.
let stream = null;

function startStream({ players }) {
  if (stream) throw new Error('a stream runs already');
  const state = { stop: false, acked: 0, failed: 0, failures: [], lastAck: 0, players: players.map((p) => ({ ...p, lastAcked: 0, lastSent: 0 })) };
  state.done = Promise.all(state.players.map(async (p) => {
    for (let credits = p.start || 1; !state.stop; credits++) {
      p.lastSent = credits;
      const r = await request('PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { totalcredits: credits }, from: p.from });
      if (r.status === 200) {
        p.lastAcked = credits;
        state.acked++;
        state.lastAck = Date.now();
      } else {
        state.failed++;
        state.failures.push({ at: Date.now(), status: r.status, code: r.body && r.body.code });
        // As a player would, rather than as fast as the refusals come.
        await new Promise((resolve) => setTimeout(resolve, FAILURE_PAUSE_MS));
      }
    }
  }));
  stream = state;
  return { started: Date.now() };
}

// How far the stream has come, without stopping it.
function streamState() {
  if (!stream) throw new Error('no stream runs');
  return { acked: stream.acked, failed: stream.failed, lastAck: stream.lastAck };
}

async function stopStream() {
  if (!stream) throw new Error('no stream runs');
  stream.stop = true;
  await stream.done;
  const { acked, failed, failures, players } = stream;
  stream = null;
  return { acked, failed, failures, players: players.map(({ name, scoreId, lastAcked, lastSent }) => ({ name, scoreId, lastAcked, lastSent })) };
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const BOARD = `/classes/Score?where=${encodeURIComponent(JSON.stringify({ totalcredits: { $gte: 0 } }))}&limit=100`;

async function board({ count }) {
  for (let i = 0; i < 100; i++) await request('GET', BOARD); // warm-up
  const times = [];
  for (let i = 0; i < count; i++) {
    const t0 = process.hrtime.bigint();
    const r = await request('GET', BOARD);
    if (r.status !== 200 || !r.body || r.body.results.length === 0) throw new Error(`leaderboard: ${r.status} ${JSON.stringify(r.body)}`);
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  times.sort((a, b) => a - b);
  return { p50: percentile(times, 50), p99: percentile(times, 99) };
}

async function uploads({ seconds, clients, players }) {
  let ok = 0;
  let failed = 0;
  const started = Date.now();
  const deadline = started + seconds * 1000;
  await Promise.all(Array.from({ length: clients }, async (_, w) => {
    for (let n = w; Date.now() < deadline; n += clients) {
      const p = players[n % players.length];
      const body = { progressive: n % 1000, totalcredits: n, levelprogress: (n % 100) / 100, level: 1 + (n % 50) };
      const r = await request('PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body, from: p.from });
      if (r.status === 200) ok++;
      else failed++;
    }
  }));
  return { rate: ok / ((Date.now() - started) / 1000), failed };
}

const OPS = { players: makePlayers, stream: startStream, progress: streamState, stop: stopStream, board, uploads };

process.on('message', async ({ id, op, ...args }) => {
  try {
    if (!OPS[op]) throw new Error(`no operation ${op}`);
    process.send({ id, result: await OPS[op](args) });
  } catch (error) {
    process.send({ id, error: error.message });
  }
});
process.on('disconnect', () => process.exit(0));
process.send({ ready: true });
