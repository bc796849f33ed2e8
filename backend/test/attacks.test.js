// Every attack a player holding a copy of the game's settings could try, each refused with
// its Parse error before it reaches the database, the values at the edges of the valid
// ranges accepted, and the logs an operator keeps after all of it.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, before, describe, test } = require('node:test');

const { runId, startStack, api, where, client, logFiles, PROGRESS } = require('./helpers');

let env;
let game;
let owner;
let accented;
let leaver;

before(async () => {
  env = await startStack();
  game = client(env.base, env.masterKey);
  owner = await game.player(`owner-${runId}`);
  accented = await game.signup(`jos\u00e9-${runId}`);
  // An account deleted while its token is still in the session cache (a request made
  // with it just before).
  leaver = await game.player(`gone-${runId}`);
  assert.equal((await api(env.base, 'GET', '/users/me', { session: leaver.session })).status, 200);
  assert.equal((await api(env.base, 'POST', '/functions/deleteAccount', { session: leaver.session, body: {} })).status, 200);
});

after(async () => {
  if (env) await env.stop();
});

const serverLines = () => logFiles(env.stack).filter((f) => /^parse-server-0\.log/.test(f.name))
  .map((f) => f.text).join('').split('\n').filter(Boolean);
const refusedLines = () => serverLines().filter((l) => / refused /.test(l));

const jsonWithNumber = (field, literal) => `{"${field}":${literal}}`;
const board = { totalcredits: { $gte: 0 } };
// A Score query as the official SDKs send it: a POST whose body carries the GET.
const postedQuery = (query) => ({ body: { _method: 'GET', ...query } });

// [label, method, route, options (session: 'owner' for the owner's), expected HTTP status, Parse code]
function attacks() {
  const s = owner.session;
  const score = `/classes/Score/${owner.scoreId}`;
  const progress = (field, literal) => ['PUT', score, { session: s, raw: jsonWithNumber(field, literal) }];
  const name = (username) => ['POST', '/users', { body: { username, password: 'pw' } }];
  return [
    ['credits 1.8e308', ...progress('totalcredits', '1.8e308'), 400, 142],
    ['credits -1e12', ...progress('totalcredits', '-1e12'), 400, 142],
    ['credits 0.5', ...progress('totalcredits', '0.5'), 400, 142],
    ['credits 1e19', ...progress('totalcredits', '1e19'), 400, 142],
    ['credits 10^15 + 1', ...progress('totalcredits', '1000000000000001'), 400, 142],
    ['credits null', ...progress('totalcredits', 'null'), 400, 142],
    ['credits as text', ...progress('totalcredits', '"lots"'), 400, 142],
    ['level 2147483647', ...progress('level', '2147483647'), 400, 142],
    ['level -5', ...progress('level', '-5'), 400, 142],
    ['level 0', ...progress('level', '0'), 400, 142],
    ['level 1.5', ...progress('level', '1.5'), 400, 142],
    ['level progress -5', ...progress('levelprogress', '-5'), 400, 142],
    ['level progress 1', ...progress('levelprogress', '1'), 400, 142],
    ['progressive -0.01', ...progress('progressive', '-0.01'), 400, 142],
    ['progressive 10^12 + 1', ...progress('progressive', '1000000000001'), 400, 142],
    ['new Score without level', 'POST', '/classes/Score',
      { session: s, body: { progressive: 0, totalcredits: 0, levelprogress: 0 } }, 400, 142],

    ['name of spaces', ...name('   '), 400, 142],
    ['look-alike " carol "', ...name(' carol '), 400, 142],
    ['trailing space', ...name('carol '), 400, 142],
    ['leading no-break space', ...name('\u00a0carol'), 400, 142],
    ['newline', ...name('new\nline'), 400, 142],
    ['tab', ...name('a\tb'), 400, 142],
    ['C1 control', ...name('a\u0085b'), 400, 142],
    ['line separator', ...name('a\u2028b'), 400, 142],
    ['33 characters', ...name('n'.repeat(33)), 400, 142],
    ['300,000 characters', ...name('n'.repeat(300000)), 400, 142],
    ['900 KB name', ...name('m'.repeat(900 * 1024)), 400, 142],
    ['body over 1 MB', ...name('m'.repeat(1100 * 1024)), 413, 142],
    ['renamed to a look-alike', 'PUT', `/users/${owner.id}`, { session: s, body: { username: ` ${owner.name}` } }, 400, 119],
    ['a taken name decomposed (NFD)', ...name(accented.name.normalize('NFD')), 400, 202],
    ['a taken name in Cyrillic look-alikes', ...name(owner.name.replace('o', '\u043e').replace('e', '\u0435')), 400, 202],
    ['a taken name in full-width letters', ...name(owner.name.replace('owner', '\uff4f\uff57\uff4e\uff45\uff52')), 400, 202],
    ['a taken name in capitals', ...name(owner.name.toUpperCase()), 400, 202],
    ['a zero-width space inside', ...name(`ow\u200bner-${runId}`), 400, 142],
    ['a right-to-left override', ...name(`\u202erenwo-${runId}`), 400, 142],
    ['a variation selector after a letter', ...name(`o\ufe0fwner-${runId}`), 400, 142],
    ['a lone surrogate', 'POST', '/users', { raw: `{"username":"x\\ud800${runId}","password":"pw"}` }, 400, 142],
    ['only Hangul fillers', ...name('\u3164\u3164'), 400, 142],
    ['only braille blanks', ...name('\u2800\u2800'), 400, 142],

    ['JSON nested 100,000 deep', 'PUT', score, { session: s, raw: `{"totalcredits":${'['.repeat(100000)}${']'.repeat(100000)}}` }, 400, 107],
    ['JSON nested 100,000 deep, not the fast path', 'PUT', score,
      { session: s, raw: `${'['.repeat(100000)}${']'.repeat(100000)}`, headers: { 'Content-Type': 'text/plain' } }, 400, 107],
    ['a body cut short', 'PUT', score, { session: s, raw: '{"totalcredits":' }, 400, 107],
    ['a body that is not JSON', 'POST', '/users', { raw: 'username=a&password=b' }, 400, 107],

    ['a deleted account\'s token makes a Score', 'POST', '/classes/Score',
      { session: leaver.session, body: { ...PROGRESS } }, 400, 209],
    ['a deleted account\'s token reads its account', 'GET', '/users/me', { session: leaver.session }, 400, 209],

    ['query by username', 'GET', `/classes/Score${where({ username: owner.name })}`, {}, 400, 102],
    ['query with $in of 60,000', 'POST', '/classes/Score',
      postedQuery({ where: { userId: { $in: Array.from({ length: 60000 }, (_, i) => `u${i}xxxxxxxx`) } } }), 400, 102],
    ['query with $text of 200 KB', 'POST', '/classes/Score',
      postedQuery({ where: { username: { $text: { $search: { $term: 'x'.repeat(200 * 1024) } } } } }), 400, 102],
    ['query with $regex', 'GET', `/classes/Score${where({ username: { $regex: '^a' } })}`, {}, 400, 102],
    ['query with $or', 'GET', `/classes/Score${where({ $or: [board, { userId: owner.id }] })}`, {}, 400, 102],
    ['query with $ne', 'GET', `/classes/Score${where({ userId: { $ne: 'x' } })}`, {}, 400, 102],
    ['leaderboard and more', 'GET', `/classes/Score${where({ totalcredits: { $gte: 0, $lte: 5 } })}`, {}, 400, 102],
    ['leaderboard from text', 'GET', `/classes/Score${where({ totalcredits: { $gte: '0' } })}`, {}, 400, 102],
    ['empty where', 'GET', `/classes/Score${where({})}`, {}, 400, 102],
    ['no where', 'GET', '/classes/Score', {}, 400, 102],
    ['order', 'GET', `/classes/Score${where(board)}&order=-level`, {}, 400, 102],
    ['skip', 'GET', `/classes/Score${where(board)}&skip=900000`, {}, 400, 102],
    ['keys', 'GET', `/classes/Score${where(board)}&keys=username`, {}, 400, 102],
    ['count', 'GET', `/classes/Score${where(board)}&count=1`, {}, 400, 102],

    ['GET /login', 'GET', `/login?username=${owner.name}&password=${owner.password}`, {}, 405, 119],
    ['POST /login with the password in the URL', 'POST', `/login?username=${owner.name}&password=${owner.password}`, {}, 405, 119],
    ['share of an overlong address', 'POST', '/classes/Shares', { body: { URL: `https://example.org/${'a'.repeat(3000)}` } }, 400, 142],
  ];
}

describe('attacks', () => {
  test('each is refused with its code and one log line, and nothing changed', async () => {
    const before = refusedLines().length;
    const linesBefore = serverLines().length;
    const table = attacks();
    for (const [label, method, route, options, status, code] of table) {
      const r = await api(env.base, method, route, options);
      assert.equal(r.status, status, `${label}: ${JSON.stringify(r.body).slice(0, 300)}`);
      assert.equal(r.body.code, code, `${label}: ${JSON.stringify(r.body).slice(0, 300)}`);
      assert.ok(r.body.error.length < 300, `${label}: the reason is short`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.equal(refusedLines().length - before, table.length, 'a line for each refused request');
    assert.equal(serverLines().length - linesBefore, table.length, 'and no other');

    const got = await api(env.base, 'GET', `/classes/Score/${owner.scoreId}`);
    assert.deepEqual(
      [got.body.progressive, got.body.totalcredits, got.body.levelprogress, got.body.level, got.body.username],
      [...Object.values(PROGRESS), owner.name]);
  });

  test('the logs hold no password, hash, token or body, only their owner reads them, and they rotate', async () => {
    // A log-in and a refused sign-up whose password and token would be worth stealing.
    const login = await api(env.base, 'POST', '/login', { body: { username: owner.name, password: owner.password } });
    assert.equal(login.status, 200);
    await api(env.base, 'POST', '/users', { body: { username: owner.name, password: 'p'.repeat(500000) } });
    await new Promise((resolve) => setTimeout(resolve, 100));

    const logs = logFiles(env.stack);
    const dir = fs.statSync(env.stack.cluster.logsDir).mode & 0o777;
    assert.equal(dir, 0o700);
    for (const { name, file, text } of logs) {
      assert.equal(fs.statSync(file).mode & 0o777, 0o600, name);
      assert.ok(!text.includes(owner.password), `${name}: a password`);
      assert.ok(!text.includes(login.body.sessionToken), `${name}: a session token`);
      assert.doesNotMatch(text, /\$2[aby]?\$\d\d\$/, `${name}: a bcrypt hash`);
      assert.doesNotMatch(text, /mmmmmmmmmm|nnnnnnnnnn|pppppppppp/, `${name}: a request body`);
      assert.ok(text.split('\n').every((l) => l.length < 1000), `${name}: one short line per entry`);
    }
    const total = logs.reduce((sum, f) => sum + f.text.length, 0);
    assert.ok(total < 100 * 1024, `${total} bytes of log`);
  });
});

describe('boundary values', () => {
  test('the edges of every range are accepted', async () => {
    const s = owner.session;
    const score = `/classes/Score/${owner.scoreId}`;
    const accepted = [
      ['lowest progress', { progressive: 0, totalcredits: 0, levelprogress: 0, level: 1 }],
      ['highest progress', { progressive: 1e12, totalcredits: 1e15, levelprogress: 0.999999, level: 1e6 }],
      ['progressive in cents', { progressive: 1234.56 }],
    ];
    for (const [label, body] of accepted) {
      const r = await api(env.base, 'PUT', score, { session: s, body });
      assert.equal(r.status, 200, `${label}: ${JSON.stringify(r.body)}`);
    }
    const names = [
      ['32 characters', 'a'.repeat(32 - runId.length) + runId],
      ['32 characters outside the BMP', '\u{1F600}'.repeat(32 - runId.length) + runId],
      ['inner spaces', `carol smith ${runId}`],
      ['one character', String.fromCodePoint(0x4e00 + (Date.now() % 1000))],
    ];
    for (const [label, username] of names) {
      const r = await api(env.base, 'POST', '/users', { body: { username, password: 'pw' } });
      assert.equal(r.status, 201, `${label}: ${JSON.stringify(r.body)}`);
    }
    const queries = [
      ['leaderboard', `/classes/Score${where(board)}&limit=100`],
      ['one player', `/classes/Score${where({ userId: owner.id })}`],
      ['one by id', `/classes/Score/${owner.scoreId}`],
    ];
    for (const [label, route] of queries) {
      const r = await api(env.base, 'GET', route);
      assert.equal(r.status, 200, `${label}: ${JSON.stringify(r.body)}`);
    }
    const sdkStyle = await api(env.base, 'POST', '/classes/Score', postedQuery({ where: board, limit: 100 }));
    assert.equal(sdkStyle.status, 200, JSON.stringify(sdkStyle.body));
  });
});

describe('deleting an account', () => {
  test('removes the session\'s own account, its Score and its sessions, and nobody else\'s', async () => {
    const other = await game.player(`keeper-${runId}`);
    const leaving = await game.player(`leaver-${runId}`);
    const anonymous = await api(env.base, 'POST', '/functions/deleteAccount', { body: {} });
    assert.equal(anonymous.body.code, 209, JSON.stringify(anonymous.body));
    const named = await api(env.base, 'POST', '/functions/deleteAccount', { session: leaving.session, body: { userId: other.id } });
    assert.equal(named.status, 200, JSON.stringify(named.body));

    const gone = await api(env.base, 'GET', `/classes/Score${where({ userId: leaving.id })}`);
    assert.deepEqual(gone.body.results, []);
    const session = await api(env.base, 'GET', '/users/me', { session: leaving.session });
    assert.equal(session.body.code, 209, 'the session ended');
    const login = await api(env.base, 'POST', '/login', { body: { username: leaving.name, password: leaving.password } });
    assert.equal(login.body.code, 101);
    const again = await api(env.base, 'POST', '/users', { body: { username: leaving.name, password: 'new' } });
    assert.equal(again.status, 201, 'the name is free again');

    const kept = await api(env.base, 'GET', `/classes/Score${where({ userId: other.id })}`);
    assert.equal(kept.body.results.length, 1);
  });
});
