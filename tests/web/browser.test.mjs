// The browser build played in Debian's chromium: the served build/web with the real
// backend. Where to click comes from the headless game (build/fennigold --driver) at the
// same display size, which lays out the same screens; the clicks themselves are real
// mouse clicks and touches in the page.
//   node --test tests/web/browser.test.mjs      (after scripts/web --build and the desktop build)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const root = path.resolve(import.meta.dirname, '..', '..');
const web = path.join(root, 'build', 'web');
const game = process.env.FG_GAME || path.join(root, 'build', 'fennigold');
const shots = process.env.FG_WEB_SHOTS || path.join(root, 'build', 'web-shots');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-web-'));
// The database server runs as its own account, which must reach its folder in here.
fs.chmodSync(work, 0o755);
const children = [];

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function start(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'pipe'], detached: true, ...options });
  children.push(child);
  return child;
}

// Polls `probe` until it answers true; `ended` names why waiting is pointless, if it is.
async function waitFor(what, probe, seconds, ended = () => null) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await probe().catch(() => false)) return;
    const why = ended();
    if (why) throw new Error(`${what}: ${why}`);
    if (Date.now() > end) throw new Error(`${what}: not ready after ${seconds} s`);
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('chromium is not on the PATH (scripts/setup-web installs it)');
}

// The headless game, asked where things are.
class Driver {
  constructor(size) {
    // A fresh documents folder, as the fresh browser context has.
    this.child = start(game, ['--headless', '--driver', '--data-dir', fs.mkdtempSync(path.join(work, 'driver-')),
      '--size', size, '--seed', '1']);
    this.lines = readline.createInterface({ input: this.child.stdout })[Symbol.asyncIterator]();
  }
  async send(command) {
    this.child.stdin.write(JSON.stringify(command) + '\n');
    const { value } = await this.lines.next();
    const reply = JSON.parse(value);
    if (!reply.ok) throw new Error(`driver: ${JSON.stringify(command)}: ${reply.error}`);
    return reply;
  }
  async tap(id, ms = 1500) {
    await this.send({ cmd: 'tap', id });
    await this.send({ cmd: 'advance', ms });
  }
  // The centre of the object in page pixels, letterboxed as the game does.
  async where(id, width, height) {
    const state = await this.send({ cmd: 'state' });
    const object = state.objects[id];
    if (!object || !object.visible) throw new Error(`driver: no visible ${id} on ${state.scene}`);
    const scale = Math.min(width / state.contentWidth, height / state.contentHeight);
    const x0 = (width - state.contentWidth * scale) / 2, y0 = (height - state.contentHeight * scale) / 2;
    return { x: x0 + object.x * scale, y: y0 + object.y * scale };
  }
  close() {
    this.child.stdin.end();
  }
}

let backendUrl;
let settings;
let site;
let browser;
let gpuBrowser; // draws WebGL with SwiftShader: the page takes the GPU path
const figures = {};

before(async () => {
  const [apiPort, pgPort, webPort] = [await freePort(), await freePort(), await freePort()];
  const origin = `http://127.0.0.1:${webPort}`;
  settings = JSON.parse(fs.readFileSync(path.join(root, 'settings', 'fennigold.json'), 'utf8'));
  backendUrl = `http://127.0.0.1:${apiPort}/parse`;
  settings.backend.url = backendUrl;
  settings.backend.enabled = true;
  const settingsFile = path.join(work, 'settings.json');
  fs.writeFileSync(settingsFile, JSON.stringify(settings));

  const backend = start(path.join(root, 'scripts', 'backend'), ['--data-dir', path.join(work, 'backend'), '--pg-port', String(pgPort)],
    { env: { ...process.env, FG_SETTINGS: settingsFile, FG_ALLOW_ORIGIN: origin } });
  const backendLog = fs.createWriteStream(path.join(work, 'backend.log'));
  backend.stdout.pipe(backendLog);
  backend.stderr.pipe(backendLog);
  const server = start('node', [path.join(root, 'scripts', 'web-serve.mjs'), web, '--port', String(webPort),
    '--settings', settingsFile]);
  server.stdout.resume();
  site = origin + '/';
  await waitFor('web server', async () => (await fetch(site)).ok, 20);
  let backendEnded = null;
  backend.on('exit', (code) => { backendEnded = code; });
  await waitFor('backend', async () => (await fetch(`${backendUrl}/health`)).ok, 420,
    () => backendEnded !== null && `it stopped (${backendEnded}); see ${work}/backend.log`);

  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  gpuBrowser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: [...args.slice(1), '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'] });
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  await browser?.close();
  await gpuBrowser?.close();
  for (const child of children) {
    try {
      process.kill(-child.pid, 'SIGTERM');
    } catch {
      // already gone
    }
  }
  const ended = (child) => child.exitCode !== null || child.signalCode !== null;
  await Promise.all(children.filter((child) => !ended(child)).map((child) => new Promise((resolve) => {
    child.once('exit', resolve);
    setTimeout(resolve, 15000);
  })));
  fs.rmSync(work, { recursive: true, force: true });
  console.log(`web figures: ${JSON.stringify(figures)}`);
});

// What a page at the largest picture size fetches to start: the fonts for other scripts
// and emoji come only when a text needs them.
test('the download, compressed as served, stays under 8 MB', () => {
  let total = 0;
  for (const file of fs.readdirSync(web)) {
    if (/^(index\.|pictures(-rest)?@3x\.|sounds\.|manifest\.|sw\.js$)/.test(file) && !file.endsWith('.br'))
      total += zlib.gzipSync(fs.readFileSync(path.join(web, file)), { level: 9 }).length;
  }
  figures.downloadBytes = total;
  assert.ok(total < 8 * 1024 * 1024, `${total} bytes`);
});

// Loads the page in a fresh context (a cold cache) and waits for the game's first frame.
async function open(context, url = site) {
  const page = await context.newPage();
  const problems = [];
  // What the game found missing: a picture or a sound that never came.
  const missing = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
    if (/missing (picture|sound)/.test(message.text())) missing.push(message.text());
  });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 30000 });
  return { page, problems, missing };
}

async function storedDocument(page, name) {
  return page.evaluate(async (file) => {
    await Module.documentsStored();
    return JSON.parse(Module.FS.readFile(`/documents/${file}`, { encoding: 'utf8' }));
  }, name);
}

// Presses what the game calls `id` in the page, where the desktop game (driver) says it is,
// with a touch or a click, and lets both run on for `ms`.
function presser(page, driver, width, height, touch = false) {
  return async (id, ms = 1500) => {
    const { x, y } = await driver.where(id, width, height);
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    await driver.tap(id, ms);
    await page.waitForTimeout(ms);
  };
}

// A phone (touches, three screen pixels to a CSS pixel) and a desktop (mouse clicks).
for (const [width, height, touch, ratio] of [[844, 390, true, 3], [1366, 768, false, 1]]) {
  const size = `${width}x${height}`;
  test(`the first screens at ${size}, kept over a reload`, async () => {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio,
      hasTouch: touch, isMobile: touch });
    const driver = new Driver(size);
    try {
      await driver.send({ cmd: 'advance', ms: 3000 });
      const { page, problems } = await open(context);
      figures[`firstFrameMs${size}`] = Math.round(await page.evaluate(() => Module.firstFrameMs));
      await page.waitForTimeout(2500);
      const press = presser(page, driver, width, height, touch);
      await page.screenshot({ path: path.join(shots, `menu-${size}.png`) });

      await press('play', 2500);
      // Headless chromium plays sound untouched, so only the running audio shows here.
      assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
      await page.screenshot({ path: path.join(shots, `machine-${size}.png`) });
      const before = await storedDocument(page, 'playerscores.json');
      await press('spin', 6000);
      await page.screenshot({ path: path.join(shots, `spin-${size}.png`) });
      // The sounds the spin asked for were decoded ahead by the browser, off the frames.
      assert.ok(await page.evaluate(() => Module.soundDecodes && Module.soundDecodes.next > 1), 'sounds decoded ahead');
      await press('store', 2000);
      await page.screenshot({ path: path.join(shots, `shop-${size}.png`) });
      await press('close');
      await press('options', 2000);
      await page.screenshot({ path: path.join(shots, `options-${size}.png`) });
      await press('close');

      const played = await storedDocument(page, 'playerscores.json');
      assert.notDeepEqual(played, before, 'the spin was saved');
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 30000 });
      const reloaded = await storedDocument(page, 'playerscores.json');
      assert.equal(reloaded.totalcredits, played.totalcredits);
      assert.equal(reloaded.level, played.level);
      figures[`busiestFrameMs${size}`] = Math.round(10 * (await page.evaluate(() => Module._fg_busiest_frame_ms()))) / 10;
      assert.deepEqual(problems, []);
    } finally {
      driver.close();
      await context.close();
    }
  });
}

// The documents of a page as they are now in its memory, IndexedDB or not.
async function documentNow(page, name) {
  return page.evaluate((file) => JSON.parse(Module.FS.readFile(`/documents/${file}`, { encoding: 'utf8' })), name);
}

// The mean difference (0..255 a channel) of two screenshots outside the reels' window,
// which each run's own random numbers fill; measured in `page`.
function differenceOutsideReels(page, a, b) {
  return page.evaluate(async ([x, y]) => {
    const pixels = async (png) => {
      const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      canvas.getContext('2d').drawImage(picture, 0, 0);
      return [canvas.getContext('2d').getImageData(0, 0, picture.width, picture.height).data, picture.width];
    };
    const [[p, width], [q]] = await Promise.all([pixels(x), pixels(y)]);
    const height = p.length / 4 / width;
    let sum = 0, count = 0;
    for (let i = 0; i < p.length; i += 4) {
      const px = (i / 4) % width, py = Math.floor(i / 4 / width);
      if (px > width * 0.2 && px < width * 0.8 && py < height * 0.62) continue;
      sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
      count += 3;
    }
    return sum / count;
  }, [a.toString('base64'), b.toString('base64')]);
}

// A screenshot once the screen has come to rest (a scene sliding in has ended), at most
// in about 6 s.
async function settledShot(page, file) {
  let last = await page.screenshot();
  for (let i = 0; i < 12; i++) {
    await page.waitForTimeout(500);
    const now = await page.screenshot();
    if (await differenceOutsideReels(page, last, now) < 0.5) break;
    last = now;
  }
  return page.screenshot({ path: file });
}

// A seed whose first spin in the page ends on the plain machine.
const plainSpinSeed = 7;

test('the machine and its sounds asked for before they have arrived play, and draw whole when they come', async () => {
  const [width, height] = [1366, 768];
  const context = await browser.newContext({ viewport: { width, height } });
  const driver = new Driver(`${width}x${height}`);
  try {
    // The pictures after the first screen's and the sounds are held back until released.
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const held = [];
    await context.route(/\/(pictures-rest[^/]*|sounds\.[^/]*)\.pack$/, async (route) => {
      held.push(new URL(route.request().url()).pathname);
      await released;
      await route.continue();
    });
    await driver.send({ cmd: 'advance', ms: 3000 });
    // Seeded, so that the spin ends on the plain machine (no bonus wheel or celebration
    // left over it) as the reference shows it.
    const { page, problems, missing } = await open(context, `${site}?seed=${plainSpinSeed}`);
    await page.waitForTimeout(2500);
    const press = presser(page, driver, width, height);
    await press('play', 2500);
    const early = await page.screenshot({ path: path.join(shots, 'machine-early-pictures-1366x768.png') });
    const before = await documentNow(page, 'playerscores.json');
    await press('spin', 6000);
    // (The service worker's copies of the two are held back too.)
    assert.equal(new Set(held).size, 2, `held back: ${held.join(', ')}`);
    const spun = await documentNow(page, 'playerscores.json');
    assert.notEqual(spun.totalcredits, before.totalcredits, 'the spin ran its course without its sounds');

    release();
    await page.waitForFunction(() => Module.FS.analyzePath('/sounds').exists && Module.FS.analyzePath('/images/slot8top@2x.png').exists);
    await page.waitForTimeout(1500);
    const whole = await settledShot(page, path.join(shots, 'machine-late-pictures-1366x768.png'));
    // The reference: the same machine in a page that had everything from the start.
    const reference = await browser.newContext({ viewport: { width, height } });
    const guide = new Driver(`${width}x${height}`);
    try {
      await guide.send({ cmd: 'advance', ms: 3000 });
      const other = await open(reference, `${site}?seed=${plainSpinSeed}`);
      await other.page.waitForTimeout(2500);
      await presser(other.page, guide, width, height)('play', 2500);
      const shot = await settledShot(other.page, path.join(shots, 'machine-reference-1366x768.png'));
      figures.latePicturesDifference = await differenceOutsideReels(page, whole, shot);
      // (The credits, and the payline's flash across the machine, differ by a point or two.)
      assert.ok(figures.latePicturesDifference < 5, 'drawn whole once the pictures came');
      assert.ok(await differenceOutsideReels(page, early, shot) > 10, 'the held pictures were not there before');
    } finally {
      guide.close();
      await reference.close();
    }
    assert.deepEqual(missing, [], 'nothing counted as missing');
    assert.deepEqual(problems, []);
  } finally {
    driver.close();
    await context.close();
  }
});

test('a spin saved just before the tab is killed is there when the game is opened again', async () => {
  const [width, height] = [1366, 768];
  const context = await browser.newContext({ viewport: { width, height } });
  let driver = new Driver(`${width}x${height}`);
  try {
    await driver.send({ cmd: 'advance', ms: 3000 });
    let { page, problems } = await open(context);
    await page.waitForTimeout(2500);
    let click = presser(page, driver, width, height);
    await click('play', 2500);
    const before = await storedDocument(page, 'playerscores.json');
    // IndexedDB is held back from here on, as a slow disk would: the tab dies while the
    // copy of the spin is still on its way there.
    await page.evaluate(() => {
      const copy = Module.FS.syncfs;
      Module.FS.syncfs = (...args) => setTimeout(() => copy.apply(Module.FS, args), 600000);
    });
    await click('spin', 6000);
    const played = await documentNow(page, 'playerscores.json');
    assert.notEqual(played.totalcredits, before.totalcredits, 'the spin changed the credits');
    // The renderer is crashed: no pagehide, no unload, nothing more runs in the page.
    const crashed = page.waitForEvent('crash');
    (await context.newCDPSession(page)).send('Page.crash').catch(() => {});
    await crashed;
    await page.close();
    assert.deepEqual(problems, []);

    ({ page, problems } = await open(context));
    const reopened = await storedDocument(page, 'playerscores.json');
    assert.equal(reopened.totalcredits, played.totalcredits);
    assert.equal(reopened.level, played.level);

    // A save the browser will not keep is a failed save, told as on the desktop.
    driver.close();
    driver = new Driver(`${width}x${height}`);
    click = presser(page, driver, width, height);
    await driver.send({ cmd: 'advance', ms: 3000 });
    await page.waitForTimeout(2500);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await click('play', 2500);
    await click('spin', 6000);
    await page.screenshot({ path: path.join(shots, 'save-failed-1366x768.png') });
    assert.ok(lines.some((line) => /playerscores\.json could not be saved: the browser refuses to store it \(QuotaExceededError\)/.test(line)),
      lines.join('\n'));
    assert.equal((await documentNow(page, 'playerscores.json')).totalcredits, reopened.totalcredits,
      'the document is the last one saved');
    assert.deepEqual(problems, []);
  } finally {
    driver.close();
    await context.close();
  }
});

test('back from the machine, and an account registered from the browser reaches the real backend', async () => {
  const [width, height] = [1366, 768];
  const context = await browser.newContext({ viewport: { width, height } });
  const driver = new Driver(`${width}x${height}`);
  try {
    await driver.send({ cmd: 'advance', ms: 3000 });
    const { page, problems } = await open(context);
    await page.waitForTimeout(2500);
    const click = presser(page, driver, width, height);
    const name = `web${Date.now()}`;
    const password = 'a-long-web-password';
    // Escape is the back key: it asks whether to exit, and "No" stays. Then the machine's
    // own back button leads to the menu.
    await click('play', 2500);
    await page.keyboard.press('Escape');
    await driver.send({ cmd: 'key', name: 'back' });
    await driver.send({ cmd: 'advance', ms: 1000 });
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(shots, 'exit-question-1366x768.png') });
    await click('alertbutton1');
    await click('back', 2000);
    // The menu comes back behind the interstitial ad's stand-in, as on the desktop.
    await page.screenshot({ path: path.join(shots, 'interstitial-1366x768.png') });
    await click('interstitialclose');
    await click('options', 2000);
    // A link opens in a new tab.
    const tab = context.waitForEvent('page', { timeout: 10000 });
    await click('rateus', 1000);
    await (await tab).close();
    await click('register', 2000);
    // The name from key presses, the passwords as an on-screen keyboard hands them over.
    await click('username', 500);
    await page.keyboard.type(name);
    for (const id of ['password', 'password2']) {
      await click(id, 500);
      await page.keyboard.insertText(password);
    }
    await click('go', 4000);
    await page.screenshot({ path: path.join(shots, 'registered-1366x768.png') });
    const login = await fetch(`${backendUrl}/login`, {
      method: 'POST',
      headers: {
        'X-Parse-Application-Id': settings.backend.applicationId,
        'X-Parse-REST-API-Key': settings.backend.restApiKey,
        'Content-Type': 'application/json',
      },
      body: JSON.stringify({ username: name, password }),
    });
    assert.equal(login.status, 200, await login.text());
    assert.deepEqual(problems, []);

    // The backend lets the game's page read its answers, and no other page.
    const allowed = async (origin) => (await fetch(`${backendUrl}/login`, {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'POST' },
    })).headers.get('access-control-allow-origin');
    assert.equal(await allowed(new URL(site).origin), new URL(site).origin);
    for (const origin of ['http://127.0.0.1:1', 'https://example.org', 'null']) {
      assert.ok(![origin, '*'].includes(await allowed(origin)), origin);
    }
  } finally {
    driver.close();
    await context.close();
  }
});

// The mean difference of two screenshots of one size, per colour channel (0..255),
// measured by the page itself.
async function meanDifference(page, a, b) {
  return page.evaluate(async ([x, y]) => {
    const pixels = async (png) => {
      const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      return context.getImageData(0, 0, picture.width, picture.height).data;
    };
    const [p, q] = await Promise.all([pixels(x), pixels(y)]);
    let sum = 0;
    for (let i = 0; i < p.length; i += 4) sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
    return sum / ((p.length / 4) * 3);
  }, [a.toString('base64'), b.toString('base64')]);
}

// A page whose service worker has taken it over, with its build kept.
async function openKept(context, url = site) {
  const opened = await open(context, url);
  await opened.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  });
  return opened;
}

// Offline, the backend cannot be reached: the browser says so for each request.
const offlineNoise = /ERR_INTERNET_DISCONNECTED|ERR_FAILED|ERR_CONNECTION_REFUSED|could not reach|backend/i;

test('offline after one visit, the game reloads from its service worker and plays on with its credits', async () => {
  const [width, height] = [1366, 768];
  const context = await gpuBrowser.newContext({ viewport: { width, height } });
  let driver = new Driver(`${width}x${height}`);
  try {
    await driver.send({ cmd: 'advance', ms: 3000 });
    let { page, problems, missing } = await openKept(context);
    await page.waitForTimeout(2500);
    let click = presser(page, driver, width, height);
    await click('play', 2500);
    await click('spin', 6000);
    const played = await storedDocument(page, 'playerscores.json');

    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 30000 });
    const reloaded = await storedDocument(page, 'playerscores.json');
    assert.equal(reloaded.totalcredits, played.totalcredits);
    assert.equal(reloaded.level, played.level);
    driver.close();
    driver = new Driver(`${width}x${height}`);
    await driver.send({ cmd: 'advance', ms: 3000 });
    await page.waitForTimeout(2500);
    click = presser(page, driver, width, height);
    await click('play', 2500);
    // A first spin that drew the wheel leaves it waiting: the machine shows it again on
    // entry, offline too, and it is the wheel that plays (Enter presses its button; it pays
    // when it stops, 12.2 s later).
    if (played.pendingwheel) {
      await page.keyboard.press('Enter');
      await page.waitForTimeout(16000);
    } else {
      await click('spin', 6000);
    }
    await page.screenshot({ path: path.join(shots, 'offline-spin-1366x768.png') });
    const spun = await documentNow(page, 'playerscores.json');
    assert.notEqual(spun.totalcredits, played.totalcredits, 'a spin offline changes the credits');
    assert.equal(await page.evaluate(() => Module.ccall('fg_painter', 'string', [], [])), 'gpu');
    assert.deepEqual(missing, [], 'offline, every picture and sound is there');
    assert.deepEqual(problems.filter((text) => !offlineNoise.test(text)), []);
  } finally {
    driver.close();
    await context.close();
  }
});

// A second build of the game: the same files but for its module, whose name and hash
// therefore differ, published as scripts/web-publish.mjs does. Its module says which build
// it is, so that a page running one build's page with the other's module shows.
function publishAnotherBuild() {
  const stage = path.join(work, 'stage-b');
  fs.cpSync(path.join(root, 'build', 'web-stage'), stage, { recursive: true });
  fs.appendFileSync(path.join(stage, 'index.js'), '\nModule.moduleOfBuild = "b";\n');
  const out = path.join(work, 'build-b');
  const published = spawnSync('node', [path.join(root, 'scripts', 'web-publish.mjs'), stage, out], { encoding: 'utf8' });
  assert.equal(published.status, 0, published.stderr);
  return out;
}

// Reloads the page and returns the build it runs: its page's id, the build its module
// says, every file of a build that it asked for that is not its own build's, and the
// served settings it started with.
async function reloadedBuild(page) {
  const loaded = [];
  const listen = (request) => loaded.push(new URL(request.url()).pathname.slice(1));
  page.on('request', listen);
  const answer = await page.reload();
  await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 30000 });
  // the packs that follow the first frame too
  await page.waitForTimeout(1500);
  page.off('request', listen);
  const build = await page.evaluate(() => ({ id: Module.buildId, module: Module.moduleOfBuild || 'a', files: Module.build,
    settings: Module.FS.analyzePath('/served-settings.json').exists ? Module.FS.readFile('/served-settings.json', { encoding: 'utf8' }) : '' }));
  const own = new Set(Object.values(build.files));
  const foreign = loaded.filter((name) => /\.[0-9a-f]{12}\.[a-z]+$/.test(name) && !own.has(name));
  return { id: build.id, module: build.module, foreign, loaded, settings: build.settings, cached: answer.fromServiceWorker() };
}

test('a new build and new settings take over from the old ones whole at the next visit, online and then offline', async () => {
  const served = path.join(work, 'site');
  fs.symlinkSync(web, served);
  const servedSettings = path.join(work, 'site-settings.json');
  fs.writeFileSync(servedSettings, JSON.stringify({ ...settings, backend: { ...settings.backend, enabled: false }, served: 'a' }));
  const port = await freePort();
  const server = start('node', [path.join(root, 'scripts', 'web-serve.mjs'), served, '--port', String(port),
    '--settings', servedSettings]);
  server.stdout.resume();
  const url = `http://127.0.0.1:${port}/`;
  await waitFor('second web server', async () => (await fetch(url)).ok, 20);
  const context = await gpuBrowser.newContext({ viewport: { width: 1366, height: 768 } });
  try {
    const { page, problems } = await openKept(context, url);
    const first = await page.evaluate(() => Module.buildId);
    const next = publishAnotherBuild();
    fs.rmSync(served);
    fs.symlinkSync(next, served);
    fs.writeFileSync(servedSettings, JSON.stringify({ ...settings, backend: { ...settings.backend, enabled: false }, served: 'b' }));

    // The visit after the new build is served still runs the kept build, whole, at once,
    // with the settings kept; the new build is kept meanwhile, whole, and the old build's
    // cache goes.
    const during = await reloadedBuild(page);
    assert.deepEqual([during.id, during.module, during.foreign, during.cached], [first, 'a', [], true], 'the kept build runs whole');
    assert.equal(JSON.parse(during.settings).served, 'a');
    await waitFor('the new build kept', () => page.evaluate(async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== `fennigold-${Module.buildId}`;
    }), 60);
    const after = await reloadedBuild(page);
    assert.notEqual(after.id, first);
    assert.deepEqual([after.module, after.foreign, after.cached], ['b', [], true], 'the next visit runs the new build whole');
    assert.equal(JSON.parse(after.settings).served, 'b');

    await context.setOffline(true);
    const offline = await reloadedBuild(page);
    assert.deepEqual([offline.id, offline.module, offline.foreign], [after.id, 'b', []]);
    assert.equal(JSON.parse(offline.settings).served, 'b');
    assert.deepEqual(problems.filter((text) => !offlineNoise.test(text)), []);
  } finally {
    await context.close();
  }
});

test('a lost WebGL context comes back and the game draws on', async () => {
  const [width, height] = [844, 390];
  const context = await gpuBrowser.newContext({ viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const driver = new Driver(`${width}x${height}`);
  try {
    await driver.send({ cmd: 'advance', ms: 3000 });
    const { page, problems } = await open(context);
    await page.waitForTimeout(2500);
    const press = presser(page, driver, width, height, true);
    await press('play', 4500);
    assert.equal(await page.evaluate(() => Module.ccall('fg_painter', 'string', [], [])), 'gpu');
    const before = await page.screenshot({ path: path.join(shots, 'before-loss-844x390.png') });
    await page.evaluate(() => new Promise((resolve) => {
      const lose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
      Module.canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 1500), { once: true });
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 500);
    }));
    const restored = await page.screenshot({ path: path.join(shots, 'restored-844x390.png') });
    const black = await meanDifference(page, restored, await blackShot(page, width, height, 3));
    assert.ok(black > 20, `the restored frame is drawn, not blank (${black.toFixed(1)} from black)`);
    const difference = await meanDifference(page, before, restored);
    figures.restoredDifference = Math.round(difference * 100) / 100;
    assert.ok(difference < 8, `the restored frame is the machine as before (mean difference ${difference.toFixed(2)})`);
    await press('spin', 6000);
    // The reels, which the spin turned.
    const reels = { x: width * 0.25, y: height * 0.17, width: width * 0.5, height: height * 0.4 };
    await page.screenshot({ path: path.join(shots, 'restored-spin-844x390.png') });
    const spun = await meanDifference(page, await cropped(page, restored, reels), await page.screenshot({ clip: reels }));
    assert.ok(spun > 5, `the spin is drawn after the context came back (${spun.toFixed(2)})`);
    assert.deepEqual(problems, []);
  } finally {
    driver.close();
    await context.close();
  }
});

// The part `clip` (in CSS pixels) of a screenshot of the whole page, as a PNG.
async function cropped(page, png, clip) {
  const base64 = await page.evaluate(async ([shot, c]) => {
    const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${shot}`)).blob());
    const r = picture.width / innerWidth; // the screenshot's pixels, whatever the canvas's
    const canvas = new OffscreenCanvas(Math.round(c.width * r), Math.round(c.height * r));
    canvas.getContext('2d').drawImage(picture, -Math.round(c.x * r), -Math.round(c.y * r));
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  }, [png.toString('base64'), clip]);
  return Buffer.from(base64, 'base64');
}

// A black screenshot of the page's size at `ratio` screen pixels to a CSS pixel, to tell a
// drawn frame from none.
async function blackShot(page, width, height, ratio) {
  const png = await page.evaluate(async ([w, h, r]) => {
    const canvas = new OffscreenCanvas(w * r, h * r);
    const context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, w * r, h * r);
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  }, [width, height, ratio]);
  return Buffer.from(png, 'base64');
}

test('a name in Japanese in the options is drawn with the font fetched for it, not left out', async () => {
  const [width, height] = [1366, 768];
  // No service worker: it would fetch the fonts ahead of the page, out of the test's reach.
  const context = await gpuBrowser.newContext({ viewport: { width, height }, serviceWorkers: 'block' });
  const driver = new Driver(`${width}x${height}`);
  try {
    await driver.send({ cmd: 'advance', ms: 3000 });
    const { page, problems } = await open(context);
    // The fonts for other scripts are held back until the name has been drawn without them.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const asked = [];
    await page.route(/fonts-more\..*\.pack$/, async (route) => {
      asked.push(route.request().url());
      await held;
      await route.continue();
    });
    await page.waitForTimeout(2500);
    const click = presser(page, driver, width, height);
    await click('options', 2000);
    await click('register', 2000);
    await click('username', 500);
    const name = `山田${String(Date.now()).slice(-4)}`;
    await page.keyboard.insertText(name);
    for (const id of ['password', 'password2']) {
      await click(id, 500);
      await page.keyboard.insertText('a-long-web-password');
    }
    await click('go', 4000);
    // The name in its field, where the layout puts it.
    const field = await driver.where('username', width, height);
    const clip = { x: field.x - 170, y: field.y - 28, width: 340, height: 56 };
    const without = await page.screenshot({ clip });
    await page.screenshot({ path: path.join(shots, 'japanese-before-font-1366x768.png') });
    assert.ok(asked.length > 0, 'the name asks for the fonts of other scripts');
    release();
    await page.waitForTimeout(3000);
    const withFont = await page.screenshot({ clip, path: path.join(shots, 'japanese-name-1366x768.png') });
    await page.screenshot({ path: path.join(shots, 'japanese-options-1366x768.png') });
    const difference = await meanDifference(page, without, withFont);
    assert.ok(difference > 2, `the name's characters are drawn once the font is there (mean difference ${difference.toFixed(2)})`);
    assert.deepEqual(problems, []);
  } finally {
    driver.close();
    await context.close();
  }
});

// The pixels of a PNG file (8 bits a channel, RGB or RGBA, not interlaced) as RGBA rows.
function decodePng(bytes) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
      assert.ok(body[8] === 8 && (body[9] === 6 || body[9] === 2) && body[12] === 0, 'an 8-bit RGB(A) PNG');
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels;
  const out = Buffer.alloc(width * height * 4), row = Buffer.alloc(stride), previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i], a = i >= channels ? row[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0, p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      row[i] = (x + [0, a, b, (a + b) >> 1, paeth][filter]) & 0xff;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k) out[(y * width + x) * 4 + k] = k < channels ? row[x * channels + k] : 255;
    row.copy(previous);
  }
  return { width, height, pixels: out };
}

// How far two screenshots differ in a box of content units, per channel: over the whole box,
// and in its worst square of the box's height, where one missing picture (an emoji family)
// stands out that the whole box would average away.
function boxDifference(a, b, box, scale) {
  const left = Math.round((box.x - box.width / 2) * scale), top = Math.round((box.y - box.height / 2) * scale);
  const width = Math.round(box.width * scale), height = Math.round(box.height * scale);
  const columns = new Float64Array(width);
  for (let y = top; y < top + height; ++y)
    for (let x = left; x < left + width; ++x)
      for (let k = 0; k < 3; ++k) columns[x - left] += Math.abs(a.pixels[(y * a.width + x) * 4 + k] - b.pixels[(y * b.width + x) * 4 + k]);
  let total = 0, square = 0, worst = 0;
  for (let x = 0; x < width; ++x) {
    total += columns[x];
    square += columns[x] - (x >= height ? columns[x - height] : 0);
    if (x >= height - 1) worst = Math.max(worst, square);
  }
  return { mean: total / (width * height * 3), worst: worst / (Math.min(width, height) * height * 3) };
}

// Names in other scripts, typed into a field, draw in the browser as on the desktop:
// right to left and joined, marks on their letters, Thai with its vowels, the emoji family
// as one colour picture.
test('names in other scripts are drawn as the desktop draws them', async () => {
  const [width, height] = [1136, 640];
  const context = await browser.newContext({ viewport: { width, height } });
  const driver = new Driver(`${width}x${height}`);
  try {
    await driver.send({ cmd: 'advance', ms: 3000 });
    const { page, problems } = await open(context);
    await page.waitForTimeout(2500);
    const click = presser(page, driver, width, height);
    const names = { arabic: 'محمد الفائز الكبير', combining: 'Z̷a̶l̸g̵o̴', thai: 'สมชาย ใจดี', emoji: '👨‍👩‍👧‍👦 Family' };
    for (const [tag, name] of Object.entries(names)) {
      await click('options', 1000);
      await click('register', 1000);
      await click('username', 500);
      await page.keyboard.insertText(name);
      await driver.send({ cmd: 'type', id: 'username', text: name });
      await driver.send({ cmd: 'advance', ms: 300 });
      const browserShot = path.join(shots, `name-${tag}-browser.png`), desktopShot = path.join(shots, `name-${tag}-desktop.png`);
      await driver.send({ cmd: 'screenshot', path: desktopShot });
      const field = (await driver.send({ cmd: 'state' })).objects.username;
      assert.equal(field.text, name);
      const b = decodePng(fs.readFileSync(desktopShot));
      const scale = width / 568; // the content area of 1136 × 640
      // The page fetches the fonts of other scripts when the name needs them, then draws it
      // again: its field is compared until it matches or the fonts had time to come.
      const matches = (d) => d.mean < 6 && d.worst < 12;
      let difference = { mean: Infinity, worst: Infinity };
      for (let tries = 0; tries < 20 && !matches(difference); ++tries) {
        await page.waitForTimeout(500);
        await page.screenshot({ path: browserShot });
        const a = decodePng(fs.readFileSync(browserShot));
        assert.equal(a.width, b.width);
        difference = boxDifference(a, b, field, scale);
      }
      figures[`name-${tag}`] = { mean: +difference.mean.toFixed(2), worst: +difference.worst.toFixed(2) };
      assert.ok(matches(difference), `${tag}: the field differs by ${difference.mean.toFixed(1)} a channel, ` +
        `${difference.worst.toFixed(1)} in its worst square (${browserShot})`);
      await click('close', 1000);
    }
    assert.deepEqual(problems, []);
  } finally {
    driver.close();
    await context.close();
  }
});
