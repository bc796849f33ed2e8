// Packs of files that the browser build's page fetches apart from the game itself: one of
// pictures for each picture size (the page fetches the one its pixel ratio needs), and the
// fonts fetched only when a text needs them. A pack is a little-endian 32-bit length, a
// JSON header of that many bytes ({"files": [[path, size], ...]}) and the files' bytes one
// after another; page.js unpacks it into the game's file system.
//   node scripts/web-pack.mjs OUT_DIR IMAGES_DIR FALLBACK_FONTS_DIR EMOJI_FONTS_DIR
import fs from 'node:fs';
import path from 'node:path';

// The picture sizes as the game names them (platform/display/content_area.cpp), best first.
const sizes = ['@3x', '@2x', '@1x'];
// Layered sources are not pictures; the smeared symbols of a spinning reel lose nothing at
// the next size down, and their largest size is a quarter of the pictures by itself.
const left_out = [/\.xcf$/, /luckyoddsblur@3x\.png$/];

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

function main([out, images, fallback, emoji]) {
  if (!emoji) throw new Error('usage: web-pack.mjs OUT_DIR IMAGES_DIR FALLBACK_FONTS_DIR EMOJI_FONTS_DIR');
  fs.mkdirSync(out, { recursive: true });
  const names = fs.readdirSync(images).filter((name) => fs.statSync(path.join(images, name)).isFile());
  for (const suffix of ['', ...sizes]) {
    const entries = picturesFor(suffix, names).map((name) => [`/images/${name}`, fs.readFileSync(path.join(images, name))]);
    writePack(path.join(out, `pictures${suffix}.pack`), entries);
  }
  writePack(path.join(out, 'fonts-more.pack'), folderEntries(fallback, '/fonts-more'));
  writePack(path.join(out, 'fonts-emoji.pack'), folderEntries(emoji, '/fonts-emoji'));
}

if (import.meta.url === `file://${process.argv[1]}`) main(process.argv.slice(2));
