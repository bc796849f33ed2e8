// The browser build's budget in Debian's chromium, headless: the GPU path (WebGL 2 drawn
// by SwiftShader, on the processor) beside the CPU path (WebGL refused, the painter in
// memory), on a phone (844x390, 3 pixels to a CSS pixel, touch) and a desktop (1366x768).
// For each: the frame intervals and the busiest game frame while the reels spin, the bytes
// before the first frame by kind of file, the first frame cold over a throttled link and
// warm from the service worker (the median of five reloads), and the page's memory after
// playing. It also saves the menu and the machine of each run and prints the mean
// difference of the GPU path's screenshots from the CPU path's.
// FG_BENCH_PORT: the port to serve on (a free one when unset).
// The busiest frame is told in its parts: the game's events, its frames due and its drawing,
// and of the drawing the time the page spent in texture uploads and in putting pixels onto a
// 2D canvas.
// --profile PREFIX: the page's processor profile while spinning, into PREFIX-PATH-SIZE.cpuprofile
// (for the DevTools; a build linked with --profiling-funcs names the wasm's functions).
//   node bench/web_bench.mjs [--play-seconds N] [--pixels N] [--only gpu|cpu] [--size phone|desktop]
//                            [--profile PREFIX]
//   (after scripts/web --build and the desktop build, which says where to tap)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { createRequire } from 'node:module';

const root = path.resolve(import.meta.dirname, '..');
const { chromium } = createRequire(path.join(root, 'tests', 'web', 'package.json'))('playwright-core');
const web = process.env.FG_WEB || path.join(root, 'build', 'web');
const game = process.env.FG_GAME || path.join(root, 'build', 'fennigold');
const shots = path.join(root, 'build', 'web-bench-shots');
const warmReloads = 5;
const playSeconds = Number(process.argv[process.argv.indexOf('--play-seconds') + 1]) || 120;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-web-bench-'));

const option = (name) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : undefined);
const sizes = [
  { name: '844x390 x3', width: 844, height: 390, ratio: 3, touch: true, kind: 'phone' },
  { name: '1366x768 x1', width: 1366, height: 768, ratio: 1, touch: false, kind: 'desktop' },
];
// --pixels N: the phone's canvas drawn at N pixels to a CSS pixel instead of the page's
// budget of 2 (--pixels 3: every pixel of the screen).
const pixels = option('--pixels') !== undefined ? Number(option('--pixels')) : 2;
sizes[0] = { ...sizes[0], name: `844x390 x3 drawn x${pixels}`, query: `?pixels=${pixels}` };
const common = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const paths = {
  gpu: [...common, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  cpu: [...common, '--disable-gpu', '--disable-webgl'],
};
// --only gpu|cpu, --size phone|desktop: one path or one size alone (a quick look).
const chosenPaths = Object.entries(paths).filter(([name]) => !option('--only') || name === option('--only'));
const chosenSizes = () => sizes.filter((size) => !option('--size') || size.kind === option('--size'));

// In the page, before the game starts: each animation frame's callback is timed, and within
// it the texture uploads and the 2D canvas's putImageData; the slowest callback is kept.
function timeCallbacks() {
  const spent = (window.benchSpent = { uploads: 0, puts: 0, slowest: { ms: 0, uploads: 0, puts: 0 }, durations: [] });
  const timed = (proto, name, key) => {
    const call = proto[name];
    proto[name] = function (...args) {
      const start = performance.now();
      try { return call.apply(this, args); } finally { spent[key] += performance.now() - start; }
    };
  };
  if (typeof WebGL2RenderingContext !== 'undefined') {
    timed(WebGL2RenderingContext.prototype, 'texImage2D', 'uploads');
    timed(WebGL2RenderingContext.prototype, 'texSubImage2D', 'uploads');
  }
  timed(CanvasRenderingContext2D.prototype, 'putImageData', 'puts');
  const request = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => request.call(window, (t) => {
    spent.uploads = spent.puts = 0;
    const start = performance.now();
    callback(t);
    const ms = performance.now() - start;
    if (spent.durations) spent.durations.push(ms);
    if (ms > spent.slowest.ms) spent.slowest = { ms, uploads: spent.uploads, puts: spent.puts };
  });
}

// The headless game, asked where things are on each screen.
class Driver {
  constructor(size) {
    this.child = spawn(game, ['--headless', '--driver', '--data-dir', fs.mkdtempSync(path.join(work, 'driver-')),
      '--size', size, '--seed', '1'], { stdio: ['pipe', 'pipe', 'ignore'] });
    this.lines = readline.createInterface({ input: this.child.stdout })[Symbol.asyncIterator]();
  }
  async send(command) {
    this.child.stdin.write(JSON.stringify(command) + '\n');
    const reply = JSON.parse((await this.lines.next()).value);
    if (!reply.ok) throw new Error(`driver: ${reply.error}`);
    return reply;
  }
  async where(id, width, height) {
    const state = await this.send({ cmd: 'state' });
    const o = state.objects[id];
    const scale = Math.min(width / state.contentWidth, height / state.contentHeight);
    return { x: (width - state.contentWidth * scale) / 2 + o.x * scale, y: (height - state.contentHeight * scale) / 2 + o.y * scale };
  }
  close() { this.child.stdin.end(); }
}

function serve() {
  const server = spawn('node', [path.join(root, 'scripts', 'web-serve.mjs'), web, '--port', process.env.FG_BENCH_PORT || '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => {
    readline.createInterface({ input: server.stdout }).once('line', (line) => resolve({ server, url: line.replace('web: ', '') }));
  });
}

function kindOf(url) {
  const name = new URL(url).pathname;
  if (/pictures/.test(name)) return 'pictures';
  if (/sounds/.test(name)) return 'sounds';
  if (/fonts-/.test(name)) return 'fonts (fetched later)';
  if (/\.wasm$/.test(name)) return 'wasm';
  if (/\.js$/.test(name)) return 'js';
  if (/\.data$/.test(name)) return 'data (fonts, settings)';
  return 'page and the rest';
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : NaN;
};

async function measure(browser, url, size, pathName) {
  const context = await browser.newContext({ viewport: { width: size.width, height: size.height },
    deviceScaleFactor: size.ratio, hasTouch: size.touch, isMobile: size.touch });
  const driver = new Driver(`${size.width}x${size.height}`);
  const result = {};
  try {
    await context.addInitScript(timeCallbacks);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
      downloadThroughput: (20e6 / 8), uploadThroughput: (20e6 / 8) });
    const urls = new Map();
    const bytes = {};
    let firstFrame = false;
    cdp.on('Network.responseReceived', (event) => urls.set(event.requestId, event.response.url));
    cdp.on('Network.loadingFinished', (event) => {
      if (firstFrame || !urls.has(event.requestId)) return;
      const kind = kindOf(urls.get(event.requestId));
      bytes[kind] = (bytes[kind] || 0) + event.encodedDataLength;
    });
    await driver.send({ cmd: 'advance', ms: 3000 });
    await page.goto(url + (size.query || ''));
    await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 60000 });
    firstFrame = true;
    result.painter = await page.evaluate(() => Module.ccall('fg_painter', 'string', [], []));
    result.coldFirstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    result.bytes = bytes;
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    // Where the buttons are comes from the driver, which follows to the machine only: the
    // spins' results differ between the two, and the button stays where it is.
    const places = {};
    const tap = async (id, ms) => {
      places[id] = places[id] || (await driver.where(id, size.width, size.height));
      const { x, y } = places[id];
      if (size.touch) await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y);
      if (id === 'play') {
        await driver.send({ cmd: 'tap', id });
        await driver.send({ cmd: 'advance', ms });
      }
      await page.waitForTimeout(ms);
    };
    await page.waitForTimeout(2500);
    const tag = `${pathName}-${size.width}x${size.height}`;
    result.menuShot = await page.screenshot({ path: path.join(shots, `menu-${tag}.png`) });
    await tap('play', 4500);
    result.machineShot = await page.screenshot({ path: path.join(shots, `machine-${tag}.png`) });

    // The frames of several spins, each one watched while its reels turn.
    const profile = option('--profile');
    if (profile) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
    }
    const intervals = [];
    const callbacks = [];
    let busiest = { ms: 0 };
    const started = Date.now();
    let spins = 0;
    do {
      await page.evaluate(() => {
        Module._fg_reset_busiest_frame();
        benchSpent.slowest = { ms: 0, uploads: 0, puts: 0 };
        benchSpent.durations = [];
        const frames = (window.benchFrames = []);
        const step = (t) => {
          if (window.benchFrames !== frames) return; // a later watch took over
          frames.push(t);
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      });
      await tap('spin', 4000);
      const frames = await page.evaluate(() => { const f = window.benchFrames; window.benchFrames = null; return f; });
      for (let i = 1; i < frames.length; i++) intervals.push(frames[i] - frames[i - 1]);
      const spin = await page.evaluate(() => ({
        ms: Module._fg_busiest_frame_ms(),
        parts: [0, 1, 2].map((part) => (Module._fg_busiest_frame_part_ms ? Module._fg_busiest_frame_part_ms(part) : NaN)),
        slowest: benchSpent.slowest,
        durations: benchSpent.durations,
      }));
      callbacks.push(...spin.durations);
      if (spin.ms > busiest.ms) busiest = spin;
      spins++;
    } while (Date.now() - started < playSeconds * 1000);
    result.spins = spins;
    if (profile) fs.writeFileSync(`${profile}-${tag}.cpuprofile`, JSON.stringify((await cdp.send('Profiler.stop')).profile));
    result.p95 = percentile(intervals, 95);
    result.median = percentile(intervals, 50);
    result.busiest = busiest.ms;
    result.busiestParts = busiest.parts;
    result.slowestCallback = busiest.slowest;
    result.callbackP95 = percentile(callbacks, 95);
    result.callbackMedian = percentile(callbacks, 50);
    Object.assign(result, await page.evaluate(() => ({
      jsHeap: performance.memory ? performance.memory.usedJSHeapSize : 0,
      wasmMemory: HEAPU8.length,
      heapInUse: Module._fg_heap_in_use ? Module._fg_heap_in_use() : NaN,
    })));
    result.memory = result.jsHeap + result.wasmMemory;

    // Warm: the same page again, from the service worker's copy, several times (one reload
    // alone swings by a third on a shared machine); the median is the figure.
    await page.evaluate(() => navigator.serviceWorker.ready);
    result.warmFirstFrames = [];
    for (let i = 0; i < warmReloads; i++) {
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 60000 });
      result.warmFirstFrames.push(await page.evaluate(() => Module.firstFrameMs));
      await page.waitForTimeout(1000);
    }
    result.warmFirstFrameMs = percentile(result.warmFirstFrames, 50);
    // Where the warm start's time went: the page played before lets go first.
    result.warmSteps = await page.evaluate(() => {
      const n = performance.getEntriesByType('navigation')[0];
      return { unloaded: n.unloadEventEnd, pageIn: n.responseEnd, parsed: n.domInteractive };
    });
    return result;
  } finally {
    driver.close();
    await context.close();
  }
}

const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
const ms = (n) => `${n.toFixed(1)} ms`;

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const { server, url } = await serve();
  const results = {};
  const browsers = {};
  try {
    for (const [name, args] of chosenPaths) {
      browsers[name] = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
      for (const size of chosenSizes()) {
        // (each page closed before the next is measured: a page left playing would draw
        // beside it, and SwiftShader draws every page's WebGL on the same processor)
        results[`${name} ${size.name}`] = await measure(browsers[name], url, size, name);
      }
    }
    const rows = [
      ['painter', (r) => r.painter],
      ['spins watched', (r) => String(r.spins)],
      ['frame interval p95 while spinning', (r) => ms(r.p95)],
      ['frame interval median while spinning', (r) => ms(r.median)],
      ['busiest game frame while spinning', (r) => ms(r.busiest)],
      ['  its events / game frames / drawing', (r) => r.busiestParts.map((v) => v.toFixed(1)).join(' / ')],
      ['  slowest animation callback (its uploads / putImageData)', (r) =>
        `${ms(r.slowestCallback.ms)} (${r.slowestCallback.uploads.toFixed(1)} / ${r.slowestCallback.puts.toFixed(1)})`],
      ['animation callback p95 / median while spinning', (r) => `${ms(r.callbackP95)} / ${ms(r.callbackMedian)}`],
      ['first frame, cold, 20 Mbit/s 40 ms', (r) => ms(r.coldFirstFrameMs)],
      [`first frame, warm, service worker (median of ${warmReloads} reloads)`, (r) => ms(r.warmFirstFrameMs)],
      ['  warm: the fastest and the slowest reload', (r) => `${ms(Math.min(...r.warmFirstFrames))} / ${ms(Math.max(...r.warmFirstFrames))}`],
      ['  warm: the page before let go at (the last reload)', (r) => ms(r.warmSteps.unloaded)],
      ['  warm: the page answered at', (r) => ms(r.warmSteps.pageIn)],
      [`page memory after ${playSeconds} s of play`, (r) => mb(r.memory)],
      ['  of which wasm memory', (r) => mb(r.wasmMemory)],
      ['    of which held by allocations now', (r) => mb(r.heapInUse)],
      ['bytes before the first frame', (r) => mb(Object.values(r.bytes).reduce((a, b) => a + b, 0))],
    ];
    const kinds = [...new Set(Object.values(results).flatMap((r) => Object.keys(r.bytes)))].sort();
    for (const kind of kinds) rows.push([`  of which ${kind}`, (r) => mb(r.bytes[kind] || 0)]);
    const names = Object.keys(results);
    console.log(`| figure | ${names.join(' | ')} |`);
    console.log(`|---|${names.map(() => '---').join('|')}|`);
    for (const [label, cell] of rows) console.log(`| ${label} | ${names.map((n) => cell(results[n])).join(' | ')} |`);

    // The GPU path's screenshots against the CPU path's, measured in a page.
    const page = await Object.values(browsers)[0].newPage();
    console.log('\nmean difference of the GPU path from the CPU path (0..255 per channel):');
    for (const size of sizes) {
      if (!results[`gpu ${size.name}`] || !results[`cpu ${size.name}`]) continue;
      for (const shot of ['menuShot', 'machineShot']) {
        const a = results[`gpu ${size.name}`][shot], b = results[`cpu ${size.name}`][shot];
        // Whole, and outside the reels' window (the reels start where a run's own random
        // numbers put them).
        const difference = await page.evaluate(async ([x, y, outside]) => {
          const pixels = async (png) => {
            const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
            const canvas = new OffscreenCanvas(picture.width, picture.height);
            canvas.getContext('2d').drawImage(picture, 0, 0);
            return canvas.getContext('2d').getImageData(0, 0, picture.width, picture.height).data;
          };
          const [p, q] = await Promise.all([pixels(x), pixels(y)]);
          const width = Math.sqrt((p.length / 4) * (outside.w / outside.h)) | 0;
          const sums = [0, 0], counts = [0, 0];
          for (let i = 0; i < p.length; i += 4) {
            const x = (i / 4) % width, y = Math.floor(i / 4 / width);
            const reels = x > width * 0.2 && x < width * 0.8 && y < (p.length / 4 / width) * 0.62;
            const d = Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
            sums[0] += d; counts[0] += 3;
            if (!reels) { sums[1] += d; counts[1] += 3; }
          }
          return [sums[0] / counts[0], sums[1] / counts[1]];
        }, [a.toString('base64'), b.toString('base64'), { w: size.width, h: size.height }]);
        const [whole, besides] = difference;
        console.log(`  ${shot.replace('Shot', '')} at ${size.name}: ${whole.toFixed(2)}` +
          (shot === 'machineShot' ? ` (outside the reels: ${besides.toFixed(2)})` : ''));
      }
    }
    console.log(`\nscreenshots: ${shots}`);
  } finally {
    for (const browser of Object.values(browsers)) await browser.close();
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

await main();
