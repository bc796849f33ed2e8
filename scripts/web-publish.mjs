// The browser build as it is served, from the folder the build leaves (index.html, index.js,
// index.wasm, index.data, the packs and icons): every file but index.html gets its content's
// hash in its name, so that a browser may keep it for good and no page ever mixes files of
// two builds; index.html names them; a web app manifest makes the game installable; sw.js,
// the service worker, keeps this one whole build for playing offline. Each file also gets
// a brotli copy (NAME.br) for browsers that take it.
//   node scripts/web-publish.mjs STAGE_DIR OUT_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(import.meta.dirname, '..');

function hashedName(name, bytes) {
  const hash = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hash}${ext}`;
}

function listFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? listFiles(path.join(dir, entry.name), `${prefix}${entry.name}/`)
      : entry.name === 'index.html' && !prefix ? [] : [`${prefix}${entry.name}`]);
}

function manifest(build) {
  const icon = (name, sizes, purpose) => ({ src: build[name], sizes, type: 'image/png', purpose });
  return {
    name: 'Fennigold',
    short_name: 'Fennigold',
    description: 'A casino slot machine',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    orientation: 'landscape',
    theme_color: '#1e0a2b',
    background_color: '#000000',
    icons: [icon('icons/192.png', '192x192', 'any'), icon('icons/512.png', '512x512', 'any'),
      icon('icons/maskable-512.png', '512x512', 'maskable')],
  };
}

function main([stage, out]) {
  if (!out) throw new Error('usage: web-publish.mjs STAGE_DIR OUT_DIR');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const files = new Map(); // served name -> bytes
  const build = {}; // the build's own name -> served name
  const add = (name, bytes) => {
    const served = hashedName(name, bytes);
    build[name] = served;
    files.set(served, bytes);
  };
  for (const name of listFiles(stage)) add(name, fs.readFileSync(path.join(stage, name)));
  add('manifest.webmanifest', Buffer.from(JSON.stringify(manifest(build), null, 2)));
  let page = fs.readFileSync(path.join(stage, 'index.html'), 'utf8');
  // The page is part of the build: the worker answers a visit with the page it kept, and
  // takes a new one only with a new build.
  const id = crypto.createHash('sha256').update(JSON.stringify(build)).update(page).digest('hex').slice(0, 12);

  // The page's first script names this build's files for the module (Module.locateFile).
  const boot = `<script>var Module = { buildId: ${JSON.stringify(id)}, build: ${JSON.stringify(build)} };
Module.locateFile = (name) => Module.build[name] || name;</script>`;
  if (!page.includes('src="index.js"')) throw new Error('index.html does not load index.js');
  page = page.replace('src="index.js"', `src="${build['index.js']}"`)
    // The module's code and data are asked for with the page, not after its script: one
    // round trip less before main().
    .replace('</head>', `<link rel="preload" href="${build['index.wasm']}" as="fetch" crossorigin>
<link rel="preload" href="${build['index.data']}" as="fetch" crossorigin>
<link rel="manifest" href="${build['manifest.webmanifest']}">
<link rel="apple-touch-icon" href="${build['icons/192.png']}">
${boot}
</head>`);
  files.set('index.html', Buffer.from(page));

  // What the worker keeps: the page and everything it may load, fonts fetched on demand too.
  const kept = ['./', ...Object.values(build)];
  const worker = fs.readFileSync(path.join(root, 'platform', 'web', 'service_worker.js'), 'utf8')
    .replace('BUILD_ID', id).replace('BUILD_FILES', JSON.stringify(kept));
  files.set('sw.js', Buffer.from(worker));

  for (const [name, bytes] of files) {
    const file = path.join(out, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, bytes);
    // The module's code and data at brotli's best (a sixth less wasm than at 9); the
    // packs, most of them compressed pictures and sounds already, at 9.
    const best = /^index\./.test(name);
    const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: best ? 11 : 9,
      [zlib.constants.BROTLI_PARAM_LGWIN]: best ? 24 : 22, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    if (br.length < bytes.length * 0.95) fs.writeFileSync(`${file}.br`, br);
  }
  console.log(`web: published build ${id} (${files.size} files) into ${out}`);
}

main(process.argv.slice(2));
