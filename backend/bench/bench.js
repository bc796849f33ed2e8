// Measures the backend as deployed, through HAProxy, against 1,000,000 Score rows: the
// leaderboard query (median and 99th percentile, one request at a time) and progress
// uploads per second, with 1, 2 and 4 parse-server instances behind the balancer; each
// beside its floor, the same SQL sent straight to PostgreSQL over as many connections as
// the instances hold. Starts and removes its own cluster.
//
//   node bench/bench.js [--rows N] [--players N] [--queries N] [--seconds S] [--concurrency C]
//                       [--instances 1,2,4] [--data-dir DIR] [--keep]
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const pgp = require('pg-promise')();

const { freePort } = require('../lib/cluster');
const { Balancer } = require('../lib/haproxy');
const { readSettings } = require('../lib/options');
const { Stack } = require('../lib/stack');

const settings = readSettings(process.env.FG_SETTINGS || path.join(__dirname, '..', '..', 'settings', 'fennigold.json'));

function parseArgs(argv) {
  const args = { rows: 1_000_000, players: 400, queries: 2000, seconds: 10, concurrency: 64, instances: '1,2,4', dataDir: null, keep: false };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
    if (key === 'keep') { args.keep = true; continue; }
    if (!(key in args)) throw new Error(`unknown option ${argv[i]}`);
    args[key] = key === 'dataDir' ? path.resolve(argv[++i]) : key === 'instances' ? argv[++i] : Number(argv[++i]);
  }
  args.instances = String(args.instances).split(',').map(Number);
  if (!args.instances.every((n) => Number.isInteger(n) && n >= 1)) throw new Error('--instances takes counts such as 1,2,4');
  return args;
}

let agent = new http.Agent({ keepAlive: true, maxSockets: 512 });
// After a long pause the servers may have closed the idle connections.
function freshConnections() {
  agent.destroy();
  agent = new http.Agent({ keepAlive: true, maxSockets: 512 });
}

// `to` is HAProxy's port, or an instance's socket, where this stands in for HAProxy: it names
// the client's address (`localAddress`) in X-Forwarded-For.
function request(to, method, route, { body, session, localAddress } = {}) {
  const payload = body === undefined ? null : Buffer.from(JSON.stringify(body));
  const headers = {
    'X-Parse-Application-Id': settings.applicationId,
    'X-Parse-REST-API-Key': settings.restApiKey,
  };
  if (session) headers['X-Parse-Session-Token'] = session;
  const overSocket = typeof to === 'string';
  if (overSocket) headers['X-Forwarded-For'] = localAddress || '127.0.0.1';
  const target = overSocket ? { socketPath: to } : { host: '127.0.0.1', port: to, localAddress };
  if (payload) {
    headers['Content-Type'] = 'application/json';
    headers['Content-Length'] = payload.length;
  }
  return new Promise((resolve, reject) => {
    const req = http.request({ ...target, method, path: `${settings.url.pathname}${route}`, headers, agent },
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

const POOL_PER_INSTANCE = 20;
const BOARD_SQL = 'SELECT * FROM "Score" WHERE totalcredits >= 0 AND ("_rperm" IS NULL OR "_rperm" && ARRAY[\'*\']) ' +
  'ORDER BY totalcredits DESC, "objectId" ASC LIMIT 100';
// The UPDATE parse-server sends for a progress upload (its statement, as PostgreSQL logs it).
const UPLOAD_SQL = 'UPDATE "Score" SET "progressive" = $1, "totalcredits" = $2, "levelprogress" = $3, "level" = $4, ' +
  '"updatedAt" = $5 WHERE "objectId" = $6 AND ("_wperm" IS NULL OR "_wperm" && ARRAY[$7, \'*\']) AND "updatedAt" < $5 RETURNING *';

const boardRoute = `/classes/Score?where=${encodeURIComponent(JSON.stringify({ totalcredits: { $gte: 0 } }))}&limit=100`;

async function timed(count, once) {
  const times = [];
  for (let i = 0; i < count; i++) {
    const t0 = process.hrtime.bigint();
    await once();
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  times.sort((a, b) => a - b);
  return { p50: percentile(times, 50), p99: percentile(times, 99) };
}

// `workers` clients, each sending its next upload as soon as the last is answered.
async function sustained(seconds, workers, players, send) {
  let ok = 0;
  let failed = 0;
  const random = rng(99);
  const deadline = Date.now() + seconds * 1000;
  const started = Date.now();
  const cpu = process.cpuUsage();
  await Promise.all(Array.from({ length: workers }, async (_, w) => {
    for (let n = w; Date.now() < deadline; n += workers) {
      const progress = {
        progressive: Math.round(random() * 1e6) / 100,
        totalcredits: Math.floor(random() * 1e7),
        levelprogress: Math.floor(random() * 100) / 100,
        level: 1 + Math.floor(random() * 50),
      };
      if (await send(players[n % players.length], progress)) ok++;
      else failed++;
    }
  }));
  const elapsed = (Date.now() - started) / 1000;
  const used = process.cpuUsage(cpu);
  return { rate: ok / elapsed, failed, clientCpu: (used.user + used.system) / 1e6 / elapsed };
}

const ms = (x) => x.toFixed(2);

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const most = Math.max(...args.instances);
  const dataDir = args.dataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-bench-'));
  // The instances on their sockets, as behind HAProxy; the balancers are the bench's own,
  // one for each count of instances behind it.
  const stack = new Stack({
    dataDir, pgPort: await freePort(), instances: most, sockets: true, quiet: true, say: (l) => log(l),
  });
  const instances = stack.addresses;
  const log = (line) => console.log(`bench: ${line}`);
  const started = Date.now();
  let db = null;
  const balancers = [];
  try {
    await stack.start();
    log(`${instances.length} instances, PostgreSQL on ${stack.cluster.port}, Redis shared, data in ${dataDir}; ` +
      `${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)}`);

    // Players with real accounts and sessions, made as the game makes them.
    const players = Array.from({ length: args.players }, (_, i) => ({ name: `bench${i}` }));
    await inParallel(players, 16, async (p, i) => {
      const instance = instances[i % instances.length];
      // Sign-ups are limited per address, loopback's too: each player signs up from one of
      // its own.
      const from = `127.0.${1 + Math.floor(i / 250)}.${1 + (i % 250)}`;
      const up = await request(instance, 'POST', '/users', { body: { username: p.name, password: `pw${i}` }, localAddress: from });
      if (up.status !== 201) throw new Error(`sign-up: ${JSON.stringify(up.body)}`);
      p.session = up.body.sessionToken;
      p.userId = up.body.objectId;
      const score = await request(instance, 'POST', '/classes/Score', {
        session: p.session, body: { progressive: 0, totalcredits: 1000, levelprogress: 0, level: 1, username: p.name, userId: p.userId },
      });
      if (score.status !== 201) throw new Error(`Score: ${JSON.stringify(score.body)}`);
      p.scoreId = score.body.objectId;
    });

    const synthetic = args.rows - players.length;
    const file = path.join(dataDir, 'score.tsv');
    let t = Date.now();
    writeRows(file, synthetic);
    // The synthetic rows name accounts that do not exist: loaded past the Score's foreign
    // key to its account, as a restored dump would be.
    stack.cluster.psqlFromFile('SET session_replication_role = replica; COPY "Score" ("objectId", "createdAt", "updatedAt", "progressive", "totalcredits", ' +
      '"levelprogress", "level", "username", "userId", "_rperm", "_wperm") FROM STDIN', file);
    stack.cluster.psql('VACUUM ANALYZE "Score";');
    fs.rmSync(file);
    const total = Number(stack.cluster.psql('SELECT count(*) FROM "Score";', { args: ['-At'] }).trim());
    log(`${total} Score rows (${synthetic} loaded with COPY in ${((Date.now() - t) / 1000).toFixed(1)} s)`);

    freshConnections();
    // The loaded rows must read back through parse-server as the game's own would.
    const sample = await request(instances[0], 'GET', `/classes/Score/${objectId(7)}`);
    if (sample.status !== 200 || sample.body.userId !== `u${objectId(7).slice(1)}` ||
        JSON.stringify(sample.body.ACL) !== JSON.stringify({ '*': { read: true }, [sample.body.userId]: { write: true } })) {
      throw new Error(`a loaded row reads back wrong: ${JSON.stringify(sample.body)}`);
    }
    const expected = stack.cluster.psql(
      'SELECT "objectId" FROM "Score" ORDER BY totalcredits DESC, "objectId" LIMIT 100;', { args: ['-At'] }).trim().split('\n');
    const first = await request(instances[0], 'GET', boardRoute);
    if (JSON.stringify(first.body.results.map((r) => r.objectId)) !== JSON.stringify(expected)) {
      throw new Error('the leaderboard is not the top 100 by credits');
    }
    const plan = stack.cluster.psql(`EXPLAIN ${BOARD_SQL};`, { args: ['-At'] });
    log(`plan: ${plan.split('\n').map((l) => l.trim().replace(/\s+\(cost.*$/, '')).join(' / ')}`);

    const password = fs.readFileSync(stack.cluster.passwordFile, 'utf8').trim();
    const rows = [];
    for (const count of args.instances) {
      const front = await freePort();
      const balancer = new Balancer(stack.cluster, {
        host: '127.0.0.1', port: front, mountPath: settings.url.pathname.replace(/\/+$/, ''),
        instances: instances.slice(0, count), name: `haproxy-bench-${count}`,
      });
      const haproxy = await balancer.start();
      balancers.push(haproxy);
      freshConnections();
      // Finds are limited per address (60 a minute), loopback's too: the queries come from
      // 50 addresses of this round's own, each kept alive, fewer than 60 from each.
      let queries = 0;
      const asPlayer = () => ({ localAddress: `127.0.${100 + count}.${1 + (queries++ % 50)}` });
      for (let i = 0; i < 200; i++) await request(front, 'GET', boardRoute, asPlayer()); // warm-up
      const board = await timed(args.queries, async () => {
        const r = await request(front, 'GET', boardRoute, asPlayer());
        if (r.status !== 200 || r.body.results.length !== 100) throw new Error(`leaderboard: ${r.status}`);
      });
      const cpuBefore = stack.servers.slice(0, count).map((unit) => cpuSeconds(unit.child.pid));
      const uploads = await sustained(args.seconds, args.concurrency, players, async (p, body) => {
        const r = await request(front, 'PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body });
        return r.status === 200 && r.body && r.body.updatedAt;
      });
      const cpu = stack.servers.slice(0, count).map((unit, i) => cpuSeconds(unit.child.pid) - cpuBefore[i]);
      await Balancer.stop(haproxy);

      // The floor: the same statements over as many connections as the instances hold.
      db = pgp({ host: stack.cluster.socketDir, port: stack.cluster.port, database: 'fennigold', user: 'fennigold',
        password, max: Math.min(POOL_PER_INSTANCE * count, args.concurrency) });
      for (let i = 0; i < 200; i++) await db.any(BOARD_SQL);
      const boardFloor = await timed(args.queries, () => db.any(BOARD_SQL));
      const uploadFloor = await sustained(args.seconds, args.concurrency, players, async (p, b) => {
        const row = await db.oneOrNone(UPLOAD_SQL,
          [b.progressive, b.totalcredits, b.levelprogress, b.level, new Date(), p.scoreId, p.userId]);
        return row !== null;
      });
      await db.$pool.end();
      db = null;

      rows.push({ count, board, boardFloor, uploads, uploadFloor, cpu: cpu.reduce((a, b) => a + b, 0) });
      log(`${count} instance${count > 1 ? 's' : ' '}: leaderboard median ${ms(board.p50)} ms, p99 ${ms(board.p99)} ms ` +
        `(floor ${ms(boardFloor.p50)} / ${ms(boardFloor.p99)} ms); uploads ${Math.round(uploads.rate)}/s, ` +
        `${uploads.failed} failed (floor ${Math.round(uploadFloor.rate)}/s); ` +
        `the bench's own CPU ${Math.round(uploads.clientCpu * 100)} % of a core; ` +
        `parse-server ${(cpu.reduce((a, b) => a + b, 0) / (uploads.rate * args.seconds) * 1000).toFixed(2)} ms CPU per upload`);
    }
    log('| instances | leaderboard median | p99 | floor median | floor p99 | uploads/s | per instance | floor uploads/s |');
    log('|---|---|---|---|---|---|---|---|');
    for (const r of rows) {
      log(`| ${r.count} | ${ms(r.board.p50)} ms | ${ms(r.board.p99)} ms | ${ms(r.boardFloor.p50)} ms | ${ms(r.boardFloor.p99)} ms | ` +
        `${Math.round(r.uploads.rate)} | ${Math.round(r.uploads.rate / r.count)} | ${Math.round(r.uploadFloor.rate)} |`);
    }
    log(`goals: leaderboard p99 under 10 ms: ${rows.every((r) => r.board.p99 < 10) ? 'met' : 'NOT met'}; ` +
      `1,000 uploads/s per instance: ${rows.every((r) => r.uploads.rate / r.count >= 1000) ? 'met' : 'NOT met'}`);
    log(`done in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    if (rows.some((r) => r.uploads.failed)) process.exitCode = 1;
  } finally {
    agent.destroy();
    if (db) await db.$pool.end();
    for (const haproxy of balancers) await Balancer.stop(haproxy);
    await stack.stop();
    if (!args.keep && !args.dataDir) fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`bench: ${error.stack || error}`);
  process.exit(1);
});
