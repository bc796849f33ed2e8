// What the backend's tests share: a throwaway stack on free ports and a REST client that
// speaks as the game does.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const { freePort } = require('../lib/cluster');
const { readSettings } = require('../lib/options');
const { Stack } = require('../lib/stack');

const settings = readSettings(path.join(__dirname, '..', '..', 'settings', 'fennigold.json'));
const mountPath = settings.url.pathname.replace(/\/+$/, '');
const runId = Date.now().toString(36);

// An instance's socket as a base address for api(): the path stands, percent-encoded, in
// the host of a unix: URL.
const socketBase = (file) => `unix://${encodeURIComponent(file)}${mountPath}`;

// A stack in a fresh folder: `instances` parse-servers, with HAProxy in front when
// `balanced` (the instances then on their sockets). Answers { stack, dataDir, base (the
// front address), bases (each instance's), masterKey, stop() }.
async function startStack({ instances = 1, balanced = false } = {}) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-backend-test-'));
  const ports = [];
  if (!balanced) for (let i = 0; i < instances; i++) ports.push(await freePort());
  const front = balanced ? await freePort() : null;
  const stack = new Stack({
    dataDir,
    pgPort: await freePort(),
    ports,
    instances,
    balancer: balanced ? { host: '127.0.0.1', port: front, mountPath } : null,
    quiet: true,
    say: () => {},
  });
  await stack.start();
  const bases = stack.addresses.map((a) => (typeof a === 'number' ? `http://127.0.0.1:${a}${mountPath}` : socketBase(a)));
  return {
    stack,
    dataDir,
    bases,
    base: balanced ? `http://127.0.0.1:${front}${mountPath}` : bases[0],
    masterKey: fs.readFileSync(stack.cluster.masterKeyFile, 'utf8').trim(),
    async stop() {
      await stack.stop();
      if (!process.env.FG_KEEP_TEST_DATA) fs.rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

// Every address counts against the rate limits, loopback's too: a request that names no
// address of its own comes from the next of many (one with the master key from
// 127.0.0.1, the only one it is taken from), so that a file's setup meets no limit.
let sources = 0;
const nextSource = () => `127.10.${Math.floor(sources / 250) % 250}.${1 + (sources++ % 250)}`;

// One request with node's http (which, unlike fetch, can choose the local address and
// send any method). Answers { status, body } with the body parsed when it is JSON. On an
// instance's socket (a unix: base) the request stands in for HAProxy's: `localAddress` is
// the client's address it names in X-Forwarded-For.
function api(url, method, route, { body, session, masterKey, headers = {}, localAddress, raw } = {}) {
  if (localAddress === undefined && !masterKey) localAddress = nextSource();
  const target = new URL(`${url}${route}`);
  const payload = raw !== undefined ? Buffer.from(raw) : body !== undefined ? Buffer.from(JSON.stringify(body)) : null;
  const allHeaders = {
    'X-Parse-Application-Id': settings.applicationId,
    'X-Parse-REST-API-Key': settings.restApiKey,
    ...(session ? { 'X-Parse-Session-Token': session } : {}),
    ...(masterKey ? { 'X-Parse-Master-Key': masterKey } : {}),
    ...(payload ? { 'Content-Type': 'application/json', 'Content-Length': payload.length } : {}),
    ...headers,
  };
  const overSocket = target.protocol === 'unix:';
  if (overSocket) allHeaders['X-Forwarded-For'] = localAddress || '127.0.0.1';
  for (const [k, v] of Object.entries(allHeaders)) if (v === undefined) delete allHeaders[k];
  const to = overSocket ? { socketPath: decodeURIComponent(target.hostname) }
    : { host: target.hostname, port: target.port, localAddress };
  return new Promise((resolve, reject) => {
    const req = http.request({
      ...to, method, path: target.pathname + target.search, headers: allHeaders, agent: false,
    }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        let json;
        try { json = JSON.parse(text); } catch { json = { text }; }
        resolve({ status: res.statusCode, body: json });
      });
    });
    req.on('error', reject);
    req.setTimeout(10000, () => req.destroy(new Error(`${method} ${route}: no answer in 10 s`)));
    if (payload) req.write(payload);
    req.end();
  });
}

const where = (w) => `?where=${encodeURIComponent(JSON.stringify(w))}`;

const PROGRESS = { progressive: 12.34, totalcredits: 2000, levelprogress: 0.25, level: 3 };

// A client of one backend address, with the game's two steps of registration.
function client(url, masterKey) {
  const call = (method, route, options = {}) => api(url, method, route, { masterKey: options.master ? masterKey : undefined, ...options });
  async function signup(name, password = `pw-${name}`) {
    const r = await call('POST', '/users', { body: { username: name, password } });
    assert.equal(r.status, 201, JSON.stringify(r.body));
    return { id: r.body.objectId, session: r.body.sessionToken, name, password };
  }
  async function player(name, progress = {}) {
    const user = await signup(name);
    const r = await call('POST', '/classes/Score', {
      session: user.session, body: { ...PROGRESS, ...progress, username: user.name, userId: user.id },
    });
    assert.equal(r.status, 201, JSON.stringify(r.body));
    return { ...user, scoreId: r.body.objectId };
  }
  return { call, signup, player };
}

// Every log file under the stack's logs folder, with its text.
function logFiles(stack) {
  const dir = stack.cluster.logsDir;
  return fs.readdirSync(dir).map((f) => ({ name: f, file: path.join(dir, f), text: fs.readFileSync(path.join(dir, f), 'utf8') }));
}

module.exports = { settings, mountPath, runId, startStack, api, where, client, logFiles, PROGRESS };
