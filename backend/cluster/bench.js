// Measures the many-machine form as the players meet it, from its client host through
// the balancer: the leaderboard query (median and 99th percentile, one request at a
// time) and progress uploads per second from 64 clients, over `--rows` Score rows, with
// every upload committed on the leader and its synchronous standby. Then, unless
// --no-single, the single-host benchmark (bench/bench.js) with as many instances, for the
// two side by side.
//
//   node cluster/bench.js [--rows N] [--players N] [--queries N] [--seconds S]
//                         [--concurrency C] [--no-single] [--data-dir DIR] [--keep]
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { DB_NAME } = require('../lib/cluster');
const { ClusterClient } = require('./client');
const { ClusterStack } = require('./cluster_stack');
const { unsupportedReason } = require('./network');

const SETTINGS = process.env.FG_SETTINGS || path.join(__dirname, '..', '..', 'settings', 'fennigold.json');
const INSTANCES = 2;

function parseArgs(argv) {
  const args = { rows: 1_000_000, players: 256, queries: 2000, seconds: 10, concurrency: 64, single: true, dataDir: null, keep: false };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--no-single') { args.single = false; continue; }
    if (argv[i] === '--keep') { args.keep = true; continue; }
    const key = argv[i].replace(/^--/, '').replace(/-(\w)/g, (_, c) => c.toUpperCase());
    if (!(key in args) || i + 1 >= argv.length) throw new Error(`unknown option ${argv[i]}`);
    args[key] = key === 'dataDir' ? path.resolve(argv[++i]) : Number(argv[++i]);
  }
  return args;
}

// Rows in the layout of parse-server's Postgres adapter for Score (public read, owner
// write), with credits from a fixed pseudo-random sequence so that runs compare.
function writeRows(file, count) {
  let x = 12345;
  const random = () => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x / 2 ** 32;
  };
  const out = fs.openSync(file, 'w');
  const stamp = '2026-01-01 00:00:00+00';
  let chunk = [];
  for (let i = 0; i < count; i++) {
    const id = `k${String(i).padStart(9, '0')}`;
    const user = `u${String(i).padStart(9, '0')}`;
    chunk.push(`${id}\t${stamp}\t${stamp}\t${Math.round(random() * 1e6) / 100}\t${Math.floor(random() * 1e8)}\t` +
      `${Math.floor(random() * 100) / 100}\t${1 + Math.floor(random() * 200)}\tplayer${i}\t${user}\t{*}\t{${user}}\n`);
    if (chunk.length === 10000) {
      fs.writeSync(out, chunk.join(''));
      chunk = [];
    }
  }
  fs.writeSync(out, chunk.join(''));
  fs.closeSync(out);
}

// COPY into the leader over its Unix socket, as postgres.
function load(node, file) {
  const input = fs.openSync(file, 'r');
  try {
    const c = node.network.command(node.name, path.join('/usr/lib/postgresql/15/bin', 'psql'),
      ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-h', node.socketDir, '-p', String(node.pgPort), '-d', DB_NAME, '-c',
        'COPY "Score" ("objectId", "createdAt", "updatedAt", "progressive", "totalcredits", "levelprogress", "level", ' +
        '"username", "userId", "_rperm", "_wperm") FROM STDIN'], node.user);
    const r = spawnSync(c.cmd, c.args, { stdio: [input, 'pipe', 'pipe'], encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`COPY failed: ${r.stderr}`);
  } finally {
    fs.closeSync(input);
  }
}

const ms = (x) => x.toFixed(2);

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const why = unsupportedReason();
  if (why) throw new Error(`the cluster form cannot run here: ${why}`);
  const log = (line) => console.log(`bench: ${line}`);
  const dataDir = args.dataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-cluster-bench-'));
  // Sign-ups (10 per address in 10 minutes) and leaderboard queries (60 a minute) are
  // limited per client address: the client host has enough for the run.
  const addresses = Math.max(Math.ceil(args.players / 8), Math.ceil(args.queries / 50), 1);
  if (addresses > 140) throw new Error('at most 1,100 players and 7,000 queries: the client host has 140 addresses');
  const stack = new ClusterStack({ dataDir, clientAddresses: addresses, say: log, env: { FG_SETTINGS: SETTINGS } });
  let client = null;
  let result = null;
  const started = Date.now();
  try {
    await stack.start();
    log(`cluster up in ${((Date.now() - started) / 1000).toFixed(0)} s: ${INSTANCES} parse-server hosts, ` +
      `${stack.patroni.length} PostgreSQL nodes (synchronous), ${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)}`);
    client = await new ClusterClient(stack, SETTINGS).start();
    const players = await client.call('players', { count: args.players, prefix: 'bench' });
    const [leader] = await stack.writers();
    const file = path.join(dataDir, 'score.tsv');
    let t = Date.now();
    writeRows(file, args.rows - players.length);
    load(leader, file);
    fs.rmSync(file);
    await leader.sql('VACUUM ANALYZE "Score"', { database: DB_NAME, timeoutMs: 300000 });
    const count = (await leader.sql('SELECT count(*) FROM "Score"', { database: DB_NAME })).out.trim();
    log(`${count} Score rows (loaded with COPY in ${((Date.now() - t) / 1000).toFixed(1)} s), leader ${leader.name}, ` +
      `synchronous standby ${await stack.syncStandby()}`);

    t = Date.now();
    const board = await client.call('board', { count: args.queries });
    const uploads = await client.call('uploads', { seconds: args.seconds, clients: args.concurrency, players });
    result = { board, uploads };
    log(`cluster: leaderboard median ${ms(board.p50)} ms, p99 ${ms(board.p99)} ms; ` +
      `uploads ${Math.round(uploads.rate)}/s, ${uploads.failed} failed`);
  } finally {
    if (client) client.stop();
    await stack.stop();
    if (!args.keep && !args.dataDir) fs.rmSync(dataDir, { recursive: true, force: true });
  }

  if (args.single) {
    log(`the single-host form with ${INSTANCES} instances (bench/bench.js):`);
    const r = spawnSync(process.execPath, [path.join(__dirname, '..', 'bench', 'bench.js'), '--rows', String(args.rows),
      '--queries', String(args.queries), '--seconds', String(args.seconds), '--concurrency', String(args.concurrency),
      '--instances', String(INSTANCES)], { stdio: ['ignore', 'pipe', 'inherit'], encoding: 'utf8' });
    process.stdout.write(r.stdout);
    const row = r.stdout.split('\n').find((l) => l.startsWith(`bench: | ${INSTANCES} |`));
    if (row) {
      const cells = row.split('|').map((c) => c.trim());
      log('| form | leaderboard median | leaderboard p99 | uploads/s |');
      log('|---|---|---|---|');
      log(`| single host, ${INSTANCES} instances | ${cells[2]} | ${cells[3]} | ${cells[6]} |`);
      log(`| cluster, ${INSTANCES} parse-server hosts, synchronous standby | ${ms(result.board.p50)} ms | ` +
        `${ms(result.board.p99)} ms | ${Math.round(result.uploads.rate)} |`);
    }
  }
  log(`done in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  if (result.uploads.failed) process.exitCode = 1;
}

main().catch((error) => {
  console.error(`bench: ${error.stack || error}`);
  process.exit(1);
});
