// Where the instances' sockets go when the data directory lies deep, and the folder's owner.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

const { ownPrivateFolder, socketPath, socketsFolder } = require('../lib/sockets_folder');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fg-sockets-'));
test.after(() => fs.rmSync(scratch, { recursive: true, force: true }));

test('the sockets stay in the data directory unless their paths there would be too long for HAProxy', () => {
  const near = path.join(scratch, 'data');
  assert.equal(socketsFolder(near, 4), path.join(near, 'instances'));
  const deep = path.join(scratch, 'd'.repeat(80), 'data');
  const folder = socketsFolder(deep, 12);
  assert.ok(!folder.startsWith(deep), folder);
  assert.ok(Buffer.byteLength(socketPath(folder, 11)) <= 97, folder);
  assert.equal(socketsFolder(deep, 12), folder, 'the same data, the same folder');
  assert.notEqual(socketsFolder(`${deep}2`, 12), folder);
});

test('a sockets folder someone else made or linked first is refused', (t) => {
  const mine = path.join(scratch, 'mine');
  ownPrivateFolder(mine);
  assert.equal(fs.statSync(mine).mode & 0o777, 0o700);
  const linked = path.join(scratch, 'linked');
  fs.symlinkSync(mine, linked);
  assert.throws(() => ownPrivateFolder(linked), /not a folder of this user's own/);
  if (process.getuid() !== 0) return t.skip('making a folder of another user needs root');
  const theirs = path.join(scratch, 'theirs');
  fs.mkdirSync(theirs, { mode: 0o777 });
  fs.chownSync(theirs, 65534, 65534);
  assert.throws(() => ownPrivateFolder(theirs), /not a folder of this user's own/);
});
