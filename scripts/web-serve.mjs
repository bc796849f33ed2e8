// Serves the browser build on loopback: the files of one folder, as their brotli copies
// (NAME.br, made by web-publish.mjs) or else compressed with gzip when the browser takes
// it, and settings.json (the settings the page starts with) from a
// settings file when one is named (none: an empty answer). Nothing outside the folder is
// served. Files with a content hash in their names may be kept for good; the page, the
// service worker and the settings are asked for afresh each time.
//   node scripts/web-serve.mjs DIR [--port N] [--settings FILE]
// Prints "web: http://127.0.0.1:PORT/" once it listens (port 0 picks a free one).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;

function parseArgs(argv) {
  const args = { dir: null, port: 8080, settings: null };
  for (let i = 0; i < argv.length; i++) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    if (argv[i] === '--port') args.port = Number(value());
    else if (argv[i] === '--settings') args.settings = path.resolve(value());
    else if (!args.dir) args.dir = path.resolve(argv[i]);
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!args.dir) throw new Error('usage: web-serve.mjs DIR [--port N] [--settings FILE]');
  return args;
}

const args = parseArgs(process.argv.slice(2));
const compressed = new Map(); // path -> { mtime, body }

function fileFor(urlPath) {
  if (urlPath === '/settings.json') return args.settings;
  const name = urlPath === '/' ? '/index.html' : urlPath;
  const file = path.resolve(args.dir, '.' + name);
  return file.startsWith(args.dir + path.sep) ? file : null;
}

function gzipped(file, stat) {
  const known = compressed.get(file);
  if (known && known.mtime === stat.mtimeMs) return known.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  compressed.set(file, { mtime: stat.mtimeMs, body });
  return body;
}

const server = http.createServer((request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let urlPath;
  try {
    urlPath = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (urlPath === '/settings.json' && !args.settings) {
    response.writeHead(204).end(); // the page keeps its packed settings
    return;
  }
  const file = fileFor(urlPath);
  let stat = null;
  try {
    stat = file && fs.statSync(file);
  } catch {
    stat = null;
  }
  if (!stat || !stat.isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-store',
    'X-Content-Type-Options': 'nosniff',
    Vary: 'Accept-Encoding',
  };
  const accepted = request.headers['accept-encoding'] || '';
  let body;
  if (/\bbr\b/.test(accepted) && fs.existsSync(`${file}.br`)) {
    body = fs.readFileSync(`${file}.br`);
    headers['Content-Encoding'] = 'br';
  } else if (/\bgzip\b/.test(accepted)) {
    body = gzipped(file, stat);
    headers['Content-Encoding'] = 'gzip';
  } else {
    body = fs.readFileSync(file);
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

server.listen(args.port, '127.0.0.1', () => {
  console.log(`web: http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
