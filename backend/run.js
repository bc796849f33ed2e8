// Runs the backend on this machine until Ctrl-C: a private PostgreSQL cluster under the
// data directory (made on first use), N parse-server instances on Unix sockets in
// DATA/instances (sharing a Redis when N > 1) and HAProxy in front of them at the address of
// the game's settings; each is started again when it dies.
// Usage: node run.js [--data-dir DIR] [--pg-port N] [--instances N]
'use strict';

const path = require('node:path');

const { readSettings } = require('./lib/options');
const { Stack } = require('./lib/stack');

function parseArgs(argv) {
  const args = {
    dataDir: process.env.FG_DATA_DIR || path.join(__dirname, 'data'),
    pgPort: Number(process.env.FG_PG_PORT || 54329),
    instances: 1,
  };
  for (let i = 0; i < argv.length; i++) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    switch (argv[i]) {
      case '--data-dir': args.dataDir = path.resolve(value()); break;
      case '--pg-port': args.pgPort = Number(value()); break;
      case '--instances': args.instances = Number(value()); break;
      case '-h': case '--help':
        console.log('usage: scripts/backend [--data-dir DIR] [--pg-port N] [--instances N] | --test | --bench');
        process.exit(0);
        break;
      default: throw new Error(`unknown option ${argv[i]}`);
    }
  }
  if (!Number.isInteger(args.instances) || args.instances < 1) throw new Error('--instances must be 1 or more');
  return args;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const settingsFile = process.env.FG_SETTINGS || path.join(__dirname, '..', 'settings', 'fennigold.json');
  const { url } = readSettings(settingsFile);
  const mountPath = url.pathname.replace(/\/+$/, '') || '/parse';
  const balancer = { host: url.hostname, port: Number(url.port || 1337), mountPath };

  const stack = new Stack({
    dataDir: args.dataDir, pgPort: args.pgPort, instances: args.instances, balancer, env: { FG_SETTINGS: settingsFile },
  });
  let stopping = null;
  const stop = (signal) => {
    if (!stopping) {
      console.log(`backend: ${signal}, stopping`);
      stopping = stack.stop().then(() => {
        console.log('backend: stopped');
        process.exit(0);
      }, (error) => {
        console.error(`backend: ${error.message}`);
        process.exit(1);
      });
    }
  };
  process.on('SIGINT', () => stop('SIGINT'));
  process.on('SIGTERM', () => stop('SIGTERM'));

  await stack.start();
  console.log(`backend: http://${balancer.host}:${balancer.port}${mountPath} (HAProxy) in front of ` +
    `${args.instances} instance${args.instances > 1 ? 's' : ''} on sockets in ${stack.socketsDir}` +
    `${stack.redis ? `, Redis on ${stack.redis.port}` : ''}`);
  console.log(`backend: data in ${args.dataDir}, logs in ${stack.cluster.logsDir}; Ctrl-C stops`);
}

main().catch((error) => {
  console.error(`backend: ${error.message}`);
  process.exit(1);
});
