// Log files: owner-only, rotated at their size cap with a bounded number kept.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');

const { LogFile } = require('../lib/log_file');

test('a log file rotates at its cap, keeps the newest files, and only its owner reads any of them', () => {
  const dir = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'fennigold-log-')), 'logs');
  try {
    const log = new LogFile(path.join(dir, 'x.log'), { maxBytes: 100, keep: 2 });
    for (let i = 0; i < 10; i++) log.write(`${String(i).repeat(39)}\n`); // 40 bytes a line
    log.close();
    assert.deepEqual(fs.readdirSync(dir).sort(), ['x.log', 'x.log.1', 'x.log.2']);
    const text = (name) => fs.readFileSync(path.join(dir, name), 'utf8');
    assert.equal(text('x.log'), `${'8'.repeat(39)}\n${'9'.repeat(39)}\n`, 'the newest lines');
    assert.equal(text('x.log.1'), `${'6'.repeat(39)}\n${'7'.repeat(39)}\n`);
    assert.equal(text('x.log.2'), `${'4'.repeat(39)}\n${'5'.repeat(39)}\n`, 'older ones are gone');
    for (const name of fs.readdirSync(dir)) assert.equal(fs.statSync(path.join(dir, name)).mode & 0o777, 0o600, name);
    assert.equal(fs.statSync(dir).mode & 0o777, 0o700);

    // Reopened, it counts what is already there.
    const again = new LogFile(path.join(dir, 'x.log'), { maxBytes: 100, keep: 2 });
    again.write(`${'a'.repeat(39)}\n`);
    again.close();
    assert.equal(text('x.log.1'), `${'8'.repeat(39)}\n${'9'.repeat(39)}\n`);
  } finally {
    fs.rmSync(path.dirname(dir), { recursive: true, force: true });
  }
});
