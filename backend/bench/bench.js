// Measures the backend on loopback with the real server: the leaderboard query against
// 1,000,000 Score rows (median and 99th percentile), then progress uploads per second held
// by two parse-server instances on one PostgreSQL. Starts and removes its own cluster.
//
//   node bench/bench.js [--rows N] [--players N] [--queries N] [--seconds S] [--concurrency C]
//                       [--instances N] [--data-dir DIR] [--keep]
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const { freePort } = require('../lib/cluster');
const { readSettings } = require('../lib/options');
const { Stack } = require('../lib/stack');

const settings = readSettings(process.env.FG_SETTINGS || path.join(__dirname, '..', '..', 'settings', 'fennigold.json'));

function parseArgs(argv) {
  const args = { rows: 1_000_000, players: 400, queries: 2000, seconds: 15, concurrency: 64, instances: 2, dataDir: null, keep: false };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
    if (key === 'keep') { args.keep = true; continue; }
    if (!(key in args)) throw new Error(`unknown option ${argv[i]}`);
    args[key] = key === 'dataDir' ? path.resolve(argv[++i]) : Number(argv[++i]);
  }
  return args;
}

let agent = new http.Agent({ keepAlive: true, maxSockets: 512 });
// After a long pause the servers may have closed the idle connections.
function freshConnections() {
  agent.destroy();
  agent = new http.Agent({ keepAlive: true, maxSockets: 512 });
}

function request(port, method, route, { body, session } = {}) {
  const payload = body === undefined ? null : Buffer.from(JSON.stringify(body));
  const headers = {
    'X-Parse-Application-Id': settings.applicationId,
    'X-Parse-REST-API-Key': settings.restApiKey,
  };
  if (session) headers['X-Parse-Session-Token'] = session;
  if (payload) {
    headers['Content-Type'] = 'application/json';
    headers['Content-Length'] = payload.length;
  }
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: `${settings.url.pathname}${route}`, headers, agent },
      (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => {
          let json = null;
          try { json = JSON.parse(Buffer.concat(chunks).toString('utf8')); } catch { /* reported below */ }
          resolve({ status: res.statusCode, body: json });
        });
      });
    req.on('error', reject);
    if (payload) req.write(payload);
    req.end();
  });
}

const B62 = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
function objectId(i) {
  let s = '';
  for (let n = i; s.length < 9; n = Math.floor(n / 62)) s = B62[n % 62] + s;
  return 'b' + s; // ten letters and digits, as parse-server makes them
}

// Deterministic pseudo-random numbers, so that runs compare.
function rng(seed) {
  let x = seed >>> 0;
  return () => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x / 2 ** 32;
  };
}

// Rows in the layout parse-server's Postgres adapter made for Score (see \d "Score"): the
// ACL lives in _rperm/_wperm, as parse-server writes them for public read, owner write.
function writeRows(file, count) {
  const random = rng(12345);
  const out = fs.openSync(file, 'w');
  let chunk = [];
  const stamp = '2026-01-01 00:00:00+00';
  for (let i = 0; i < count; i++) {
    const user = `u${objectId(i).slice(1)}`;
    const credits = Math.floor(random() * 100_000_000);
    const level = 1 + Math.floor(random() * 200);
    const progressive = Math.round(random() * 1_000_000) / 100;
    const levelprogress = Math.floor(random() * 100) / 100;
    chunk.push(`${objectId(i)}\t${stamp}\t${stamp}\t${progressive}\t${credits}\t${levelprogress}\t${level}` +
      `\tplayer${i}\t${user}\t{*}\t{${user}}\n`);
    if (chunk.length === 10000) {
      fs.writeSync(out, chunk.join(''));
      chunk = [];
    }
  }
  fs.writeSync(out, chunk.join(''));
  fs.closeSync(out);
}

// CPU seconds a process has used so far (user + system), from /proc.
function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function inParallel(items, width, work) {
  let next = 0;
  await Promise.all(Array.from({ length: width }, async () => {
    while (next < items.length) {
      const i = next++;
      await work(items[i], i);
    }
  }));
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const dataDir = args.dataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-bench-'));
  const ports = [];
  for (let i = 0; i < args.instances; i++) ports.push(await freePort());
  const stack = new Stack({ dataDir, pgPort: await freePort(), ports, output: path.join(dataDir, 'server.log') });
  const log = (line) => console.log(`bench: ${line}`);
  const started = Date.now();
  try {
    await stack.start();
    log(`${ports.length} instances on ports ${ports.join(', ')}, PostgreSQL on ${stack.cluster.port}, data in ${dataDir}`);

    // Players with real accounts and sessions, made as the game makes them.
    const players = Array.from({ length: args.players }, (_, i) => ({ name: `bench${i}` }));
    await inParallel(players, 16, async (p, i) => {
      const port = ports[i % ports.length];
      const up = await request(port, 'POST', '/users', { body: { username: p.name, password: `pw${i}` } });
      if (up.status !== 201) throw new Error(`sign-up: ${JSON.stringify(up.body)}`);
      p.session = up.body.sessionToken;
      const score = await request(port, 'POST', '/classes/Score', {
        session: p.session, body: { progressive: 0, totalcredits: 1000, levelprogress: 0, level: 1, username: p.name, userId: up.body.objectId },
      });
      if (score.status !== 201) throw new Error(`Score: ${JSON.stringify(score.body)}`);
      p.scoreId = score.body.objectId;
    });

    const synthetic = args.rows - players.length;
    const file = path.join(dataDir, 'score.tsv');
    let t = Date.now();
    writeRows(file, synthetic);
    stack.cluster.psqlFromFile('COPY "Score" ("objectId", "createdAt", "updatedAt", "progressive", "totalcredits", ' +
      '"levelprogress", "level", "username", "userId", "_rperm", "_wperm") FROM STDIN', file);
    stack.cluster.psql('VACUUM ANALYZE "Score";');
    fs.rmSync(file);
    const total = Number(stack.cluster.psql('SELECT count(*) FROM "Score";', { args: ['-At'] }).trim());
    log(`${total} Score rows (${synthetic} loaded with COPY in ${((Date.now() - t) / 1000).toFixed(1)} s)`);

    freshConnections();
    // The loaded rows must read back through parse-server as the game's own would.
    const sample = await request(ports[0], 'GET', `/classes/Score/${objectId(7)}`);
    if (sample.status !== 200 || sample.body.userId !== `u${objectId(7).slice(1)}` ||
        JSON.stringify(sample.body.ACL) !== JSON.stringify({ '*': { read: true }, [sample.body.userId]: { write: true } })) {
      throw new Error(`a loaded row reads back wrong: ${JSON.stringify(sample.body)}`);
    }

    const board = `/classes/Score?where=${encodeURIComponent(JSON.stringify({ totalcredits: { $gte: 0 } }))}&limit=100`;
    const expected = stack.cluster.psql(
      'SELECT "objectId" FROM "Score" ORDER BY totalcredits DESC, "objectId" LIMIT 100;', { args: ['-At'] }).trim().split('\n');
    const first = await request(ports[0], 'GET', board);
    if (JSON.stringify(first.body.results.map((r) => r.objectId)) !== JSON.stringify(expected)) {
      throw new Error('the leaderboard is not the top 100 by credits');
    }
    const plan = stack.cluster.psql(
      'EXPLAIN SELECT * FROM "Score" WHERE totalcredits >= 0 AND ("_rperm" IS NULL OR "_rperm" && ARRAY[\'*\']) ' +
      'ORDER BY totalcredits DESC, "objectId" ASC LIMIT 100;', { args: ['-At'] });
    log(`plan: ${plan.split('\n').map((l) => l.trim().replace(/\s+\(cost.*$/, '')).join(' / ')}`);

    for (let i = 0; i < 200; i++) await request(ports[0], 'GET', board); // warm-up
    const times = [];
    for (let i = 0; i < args.queries; i++) {
      const t0 = process.hrtime.bigint();
      const r = await request(ports[0], 'GET', board);
      times.push(Number(process.hrtime.bigint() - t0) / 1e6);
      if (r.status !== 200 || r.body.results.length !== 100) throw new Error(`leaderboard: ${r.status}`);
    }
    times.sort((a, b) => a - b);
    const p50 = percentile(times, 50);
    const p99 = percentile(times, 99);
    log(`leaderboard, ${args.queries} queries one at a time: median ${p50.toFixed(2)} ms, p99 ${p99.toFixed(2)} ms` +
      ` (goal p99 < 25 ms: ${p99 < 25 ? 'met' : 'NOT met'})`);

    // Uploads: every worker keeps sending its next player's progress, spread over the
    // instances in turn as a load balancer would.
    let ok = 0;
    const errors = new Map();
    let sent = 0;
    const deadline = Date.now() + args.seconds * 1000;
    const uploadStart = Date.now();
    const cpuBefore = stack.servers.map((child) => cpuSeconds(child.pid));
    const random = rng(99);
    await Promise.all(Array.from({ length: args.concurrency }, async (_, w) => {
      for (let n = w; Date.now() < deadline; n += args.concurrency) {
        const p = players[n % players.length];
        const body = {
          progressive: Math.round(random() * 1e6) / 100,
          totalcredits: Math.floor(random() * 1e7),
          levelprogress: Math.floor(random() * 100) / 100,
          level: 1 + Math.floor(random() * 50),
        };
        sent++;
        const r = await request(ports[sent % ports.length], 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body });
        if (r.status === 200 && r.body && r.body.updatedAt) ok++;
        else errors.set(`${r.status} ${JSON.stringify(r.body)}`, (errors.get(`${r.status} ${JSON.stringify(r.body)}`) || 0) + 1);
      }
    }));
    const elapsed = (Date.now() - uploadStart) / 1000;
    const cpu = stack.servers.map((child, i) => cpuSeconds(child.pid) - cpuBefore[i]);
    const rate = ok / elapsed;
    const failed = [...errors.values()].reduce((a, b) => a + b, 0);
    log(`uploads, ${args.concurrency} clients over ${elapsed.toFixed(1)} s on ${ports.length} instances: ${ok} ok, ${failed} failed, ` +
      `${Math.round(rate)} per second (goal >= 1000 with no error: ${rate >= 1000 && failed === 0 ? 'met' : 'NOT met'})`);
    for (const [error, count] of errors) log(`  ${count} x ${error.slice(0, 200)}`);
    log(`  parse-server CPU: ${cpu.map((c) => `${(c / elapsed * 100).toFixed(0)} %`).join(' and ')} of a core, ` +
      `${(cpu.reduce((a, b) => a + b, 0) / ok * 1000).toFixed(2)} ms per upload`);
    log(`done in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    if (failed) process.exitCode = 1;
  } finally {
    agent.destroy();
    await stack.stop();
    if (!args.keep && !args.dataDir) fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`bench: ${error.stack || error}`);
  process.exit(1);
});
