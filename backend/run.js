// Runs the backend on this machine until Ctrl-C: a private PostgreSQL cluster under the
// data directory (made on first use) and parse-server on loopback at the address of the
// game's settings. Usage: node run.js [--data-dir DIR] [--pg-port N] [--instances N]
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
  const first = Number(url.port || 1337);
  const ports = Array.from({ length: args.instances }, (_, i) => first + i);

  const stack = new Stack({ dataDir: args.dataDir, pgPort: args.pgPort, ports, env: { FG_SETTINGS: settingsFile } });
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
  for (const child of stack.servers) {
    child.exited.then(({ code, signal }) => {
      if (!stopping) {
        console.error(`backend: parse-server on port ${child.port} stopped (${signal || code})`);
        stop('instance stopped');
      }
    });
  }
  const addresses = ports.map((port) => `http://${url.hostname}:${port}${url.pathname}`);
  console.log(`backend: ${addresses.join(' ')}`);
  console.log(`backend: data in ${args.dataDir}; Ctrl-C stops`);
}

main().catch((error) => {
  console.error(`backend: ${error.message}`);
  process.exit(1);
});
