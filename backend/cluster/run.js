// The backend's many-machine form on this machine until Ctrl-C (scripts/backend
// --cluster): hosts in network namespaces, the game's address on the balancer host,
// reachable from here. DATA/cluster.json describes the hosts.
// Usage: node cluster/run.js [--data-dir DIR]
'use strict';

const path = require('node:path');

const { readSettings } = require('../lib/options');
const { ClusterStack } = require('./cluster_stack');
const { unsupportedReason } = require('./network');

function parseArgs(argv) {
  const args = { dataDir: process.env.FG_DATA_DIR || path.join(__dirname, '..', 'data', 'cluster') };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--data-dir' && i + 1 < argv.length) args.dataDir = path.resolve(argv[++i]);
    else if (argv[i] === '-h' || argv[i] === '--help') {
      console.log('usage: scripts/backend --cluster [--data-dir DIR]');
      process.exit(0);
    } else throw new Error(`unknown option ${argv[i]}`);
  }
  return args;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const why = unsupportedReason();
  if (why) throw new Error(`the cluster form cannot run here: ${why}`);
  const settingsFile = process.env.FG_SETTINGS || path.join(__dirname, '..', '..', 'settings', 'fennigold.json');
  const { url } = readSettings(settingsFile);
  const stack = new ClusterStack({
    dataDir: args.dataDir, balancerPort: Number(url.port || 1337), mountPath: url.pathname.replace(/\/+$/, '') || '/parse',
    reachable: true, env: { FG_SETTINGS: settingsFile },
  });
  let stopping = null;
  const stop = (signal) => {
    if (stopping) return;
    console.log(`cluster: ${signal}, stopping`);
    stopping = stack.stop().then(() => {
      console.log('cluster: stopped, hosts removed');
      process.exit(0);
    }, (error) => {
      console.error(`cluster: ${error.message}`);
      process.exit(1);
    });
  };
  process.on('SIGINT', () => stop('SIGINT'));
  process.on('SIGTERM', () => stop('SIGTERM'));
  const started = Date.now();
  await stack.start();
  const leader = (await stack.writers()).map((n) => n.name).join(', ');
  console.log(`cluster: ${stack.balancer.url} (HAProxy on host lb) in ${((Date.now() - started) / 1000).toFixed(0)} s; ` +
    `PostgreSQL leader ${leader}, synchronous standby ${await stack.syncStandby()}`);
  console.log(`cluster: hosts in ${path.join(args.dataDir, 'cluster.json')}, logs in ${stack.logsDir}; Ctrl-C stops`);
}

main().catch((error) => {
  console.error(`cluster: ${error.message}`);
  process.exit(1);
});
