// Packs of files that the browser build's page fetches apart from the game itself: for each
// picture size, one of the pictures the first screen draws and one of the rest (the page
// fetches the pair its pixel ratio needs, the rest after the first frame), the sounds
// (after the first frame too) and the fonts fetched only when a text needs them. Pictures
// are recompressed losslessly with zopflipng on the way, each one kept only when
// scripts/same-pixels.py finds its pixels unchanged. A pack is a little-endian 32-bit length, a
// JSON header of that many bytes ({"files": [[path, size], ...]}) and the files' bytes one
// after another; page.js unpacks it into the game's file system.
//   node scripts/web-pack.mjs OUT_DIR IMAGES_DIR SOUNDS_DIR FALLBACK_FONTS_DIR EMOJI_FONTS_DIR CACHE_DIR
import { execFile } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

// The picture sizes as the game names them (platform/display/content_area.cpp), best first.
const sizes = ['@3x', '@2x', '@1x'];
// Layered sources are not pictures; the smeared symbols of a spinning reel lose nothing at
// the next size down, and their largest size is a quarter of the pictures by itself.
const left_out = [/\.xcf$/, /luckyoddsblur@3x\.png$/];

// The pictures the first screen (the menu, with its level bar and the settings button)
// draws, by their names without a size, and the files beside the pictures that are not
// pictures (the reels' frame table, read whole when the machine is made); the rest come
// after the first frame, and a picture needed before they have arrived is drawn as soon
// as it comes.
const first_screen = new Set(['background.png', 'but1.png', 'but2.png', 'coin2.png', 'face1.png', 'face2.png',
  'gold_frame.png', 'gold_frame_bar.png', 'logo2.png', 'luckytitle.png', 'setting.png', 'settingpress.png',
  'transbut1.png']);
export const onFirstScreen = (name) => !name.endsWith('.png') || first_screen.has(name.replace(/@[123]x(\.[^.]+)$/, '$1'));

export function writePack(file, entries) {
  const header = Buffer.from(JSON.stringify({ files: entries.map(([name, bytes]) => [name, bytes.length]) }));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length);
  fs.writeFileSync(file, Buffer.concat([length, header, ...entries.map(([, bytes]) => bytes)]));
}

// The files the game would load for the picture size `suffix` ('' below 1.5 display pixels
// to a content unit): for each picture the chosen size or the best one below it, else the
// plain file, as the desktop's image library tries them.
export function picturesFor(suffix, names) {
  const present = new Set(names.filter((name) => !left_out.some((pattern) => pattern.test(name))));
  const stems = new Set([...present].map((name) => name.replace(/@[123]x(\.[^.]+)$/, '$1')));
  const tried = suffix ? sizes.slice(sizes.indexOf(suffix)) : [];
  const chosen = [];
  for (const stem of stems) {
    const dot = stem.lastIndexOf('.');
    const [base, ext] = dot < 0 ? [stem, ''] : [stem.slice(0, dot), stem.slice(dot)];
    const found = tried.map((s) => base + s + ext).find((name) => present.has(name));
    if (found) chosen.push(found);
    else if (present.has(stem)) chosen.push(stem);
  }
  return chosen.sort();
}

function folderEntries(dir, mount) {
  return fs.readdirSync(dir).sort().map((name) => [`${mount}/${name}`, fs.readFileSync(path.join(dir, name))]);
}

// A PNG's bytes as zopflipng recompresses them, from the cache when it did so before; the
// original's when the result is not smaller or its pixels differ.
async function recompressed(file, cache) {
  const bytes = fs.readFileSync(file);
  if (!file.endsWith('.png')) return bytes;
  const kept = path.join(cache, `${crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 24)}.png`);
  if (!fs.existsSync(kept)) {
    const trial = `${kept}.${process.pid}.trial`;
    let smaller = false;
    try {
      await run('zopflipng', ['-y', file, trial]);
      await run(path.join(import.meta.dirname, 'same-pixels.py'), [file, trial]);
      smaller = fs.statSync(trial).size < bytes.length;
    } catch {
      // not smaller, or not the same pixels: the original stays
    }
    if (smaller) fs.renameSync(trial, kept);
    else {
      fs.rmSync(trial, { force: true });
      fs.writeFileSync(kept, bytes);
    }
  }
  return fs.readFileSync(kept);
}
const run = promisify(execFile);

// `work` done for every item, `jobs` at a time.
async function eachAtOnce(items, jobs, work) {
  const queue = [...items];
  await Promise.all(Array.from({ length: jobs }, async () => {
    while (queue.length) await work(queue.shift());
  }));
}

async function main([out, images, sounds, fallback, emoji, cache]) {
  if (!cache) throw new Error('usage: web-pack.mjs OUT_DIR IMAGES_DIR SOUNDS_DIR FALLBACK_FONTS_DIR EMOJI_FONTS_DIR CACHE_DIR');
  fs.mkdirSync(out, { recursive: true });
  fs.mkdirSync(cache, { recursive: true });
  const names = fs.readdirSync(images).filter((name) => fs.statSync(path.join(images, name)).isFile());
  const packed = new Map();
  const wanted = [...new Set(['', ...sizes].flatMap((suffix) => picturesFor(suffix, names)))];
  await eachAtOnce(wanted, Number(process.env.FG_JOBS) || os.availableParallelism(), async (name) => {
    packed.set(name, await recompressed(path.join(images, name), cache));
  });
  for (const suffix of ['', ...sizes]) {
    const entries = picturesFor(suffix, names).map((name) => [`/images/${name}`, packed.get(name)]);
    writePack(path.join(out, `pictures${suffix}.pack`), entries.filter(([name]) => onFirstScreen(path.basename(name))));
    writePack(path.join(out, `pictures-rest${suffix}.pack`), entries.filter(([name]) => !onFirstScreen(path.basename(name))));
  }
  writePack(path.join(out, 'sounds.pack'), folderEntries(sounds, '/sounds'));
  writePack(path.join(out, 'fonts-more.pack'), folderEntries(fallback, '/fonts-more'));
  writePack(path.join(out, 'fonts-emoji.pack'), folderEntries(emoji, '/fonts-emoji'));
}

if (import.meta.url === `file://${process.argv[1]}`) await main(process.argv.slice(2));
