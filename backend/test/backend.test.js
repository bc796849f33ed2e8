// The backend over its REST interface, as the game and as a hostile copy of the game see
// it. Starts its own throwaway PostgreSQL cluster and one parse-server on loopback.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const { freePort } = require('../lib/cluster');
const { leaderboardAsked } = require('../lib/leaderboard_reads');
const { settings, runId, startStack, api: request, where, client, logFiles, PROGRESS } = require('./helpers');

let env;
let stack;
let dataDir;
let base;
let masterKey;
let signup;
let player;

const api = (method, route, { url = base, master, ...options } = {}) =>
  request(url, method, route, { masterKey: master ? masterKey : undefined, ...options });

before(async () => {
  env = await startStack();
  ({ stack, dataDir, base, masterKey } = env);
  ({ signup, player } = client(base, masterKey));
});

after(async () => {
  if (env) await env.stop();
});

describe('start-up', () => {
  test('health answers ok and the start-up log has no warnings', async () => {
    const r = await fetch(`${base}/health`);
    assert.equal(r.status, 200);
    assert.deepEqual(await r.json(), { status: 'ok' });
    const output = logFiles(stack).filter((f) => f.name.startsWith('server-0')).map((f) => f.text).join('');
    const startUp = output.split(/^server: listening on.*$/m);
    assert.ok(startUp.length > 1, 'the server said where it listens');
    assert.doesNotMatch(startUp[0], /warn|deprecat/i);
  });

  test('the secrets are private and the master key never reaches the log', () => {
    for (const file of ['master.key', 'maintenance.key', 'db.password']) {
      const mode = fs.statSync(path.join(dataDir, 'secrets', file)).mode & 0o777;
      assert.equal(mode, 0o600, file);
    }
    assert.ok(!logFiles(stack).some((f) => f.text.includes(masterKey)));
  });

  test('requests without the game\'s keys are refused', async () => {
    const cases = [
      ['no keys', { 'X-Parse-Application-Id': '', 'X-Parse-REST-API-Key': '' }],
      ['wrong application id', { 'X-Parse-Application-Id': 'x'.repeat(40) }],
      ['wrong REST key', { 'X-Parse-REST-API-Key': 'x'.repeat(40) }],
      ['no REST key', { 'X-Parse-REST-API-Key': '' }],
    ];
    for (const [name, headers] of cases) {
      const r = await api('GET', '/classes/Score', { headers });
      assert.equal(r.status, 403, name);
      assert.equal(r.body.error, 'unauthorized', name);
    }
  });

  test('routes and queries the game does not use need the master key', async () => {
    const cases = [
      ['GET', '/classes/_Role'],
      ['POST', '/classes/Other', {}],
      ['GET', '/schemas'],
      ['POST', '/batch', { requests: [] }],
      ['GET', '/config'],
      ['POST', '/functions/anything', {}],
      ['GET', '/classes/_Session'],
    ];
    for (const [method, route, body] of cases) {
      const r = await api(method, route, { body });
      assert.equal(r.body.code, 119, `${method} ${route}: ${JSON.stringify(r.body)}`);
    }
    const schema = await api('GET', '/schemas/Score', { master: true });
    assert.equal(schema.status, 200);

    const queries = [
      ['$regex', `/classes/Score${where({ username: { $regex: '^a' } })}`, 102],
      ['count', '/classes/Score?count=1&limit=0', 102],
      ['explain', '/classes/Score?explain=true', 102],
    ];
    for (const [label, route, code] of queries) {
      const r = await api('GET', route);
      assert.equal(r.body.code, code, `${label}: ${JSON.stringify(r.body)}`);
    }
  });
});

describe('accounts', () => {
  test('sign-up, log-in, a taken name and a wrong password', async () => {
    const name = `ana-${runId}`;
    const user = await signup(name, 'secret1');
    assert.match(user.id, /^[A-Za-z0-9]{10}$/);
    assert.match(user.session, /^r:/);

    const login = await api('POST', '/login', { body: { username: name, password: 'secret1' } });
    assert.equal(login.status, 200);
    assert.equal(login.body.objectId, user.id);
    assert.equal(login.body.username, name);
    assert.equal(login.body._hashed_password, undefined);

    const cases = [
      ['taken name', 'POST', '/users', { username: name, password: 'other' }, 202],
      ['wrong password', 'POST', '/login', { username: name, password: 'secret2' }, 101],
      ['unknown name', 'POST', '/login', { username: `nobody-${runId}`, password: 'x' }, 101],
      ['empty password at sign-up', 'POST', '/users', { username: `empty-${runId}`, password: '' }, 201],
      ['empty name and password at log-in', 'POST', '/login', { username: '', password: '' }, 200],
    ];
    for (const [label, method, route, body, code] of cases) {
      const r = await api(method, route, { body });
      assert.equal(r.body.code, code, `${label}: ${JSON.stringify(r.body)}`);
    }
  });

  test('nobody lists the accounts', async () => {
    const user = await signup(`lister-${runId}`);
    const r = await api('GET', '/users', { session: user.session });
    assert.equal(r.body.code, 119, JSON.stringify(r.body));
  });
});

describe('Score', () => {
  test('registration creates one Score owned by the account, readable by everyone', async () => {
    const p = await player(`bo-${runId}`, { progressive: 5.5, totalcredits: 1234567, levelprogress: 0.5, level: 7 });
    const found = await api('GET', `/classes/Score${where({ userId: p.id })}`);
    assert.equal(found.status, 200);
    assert.equal(found.body.results.length, 1);
    const score = found.body.results[0];
    assert.equal(score.objectId, p.scoreId);
    assert.deepEqual(
      [score.progressive, score.totalcredits, score.levelprogress, score.level, score.username, score.userId],
      [5.5, 1234567, 0.5, 7, p.name, p.id]);
    assert.deepEqual(score.ACL, { '*': { read: true }, [p.id]: { write: true } });

    const second = await api('POST', '/classes/Score', { session: p.session, body: PROGRESS });
    assert.equal(second.body.code, 137, 'a second Score for the same account');
  });

  test('the owner uploads progress; a Score made without a session or for another account is refused', async () => {
    const p = await player(`cy-${runId}`);
    const upload = { progressive: 99.99, totalcredits: 5000, levelprogress: 0.75, level: 4 };
    const put = await api('PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: upload });
    assert.equal(put.status, 200, JSON.stringify(put.body));
    const got = await api('GET', `/classes/Score/${p.scoreId}`);
    assert.deepEqual(
      [got.body.progressive, got.body.totalcredits, got.body.levelprogress, got.body.level], Object.values(upload));
    assert.deepEqual(put.body, { updatedAt: got.body.updatedAt });
    // The same upload with the unchanged owner along takes parse-server's own path: the
    // same answer.
    const along = await api('PUT', `/classes/Score/${p.scoreId}`, { session: p.session, body: { ...upload, userId: p.id } });
    assert.deepEqual(Object.keys(along.body), ['updatedAt']);
    assert.ok(along.body.updatedAt > put.body.updatedAt);

    const anonymous = await api('POST', '/classes/Score', { body: PROGRESS });
    assert.equal(anonymous.body.code, 101);
    const other = await signup(`cy2-${runId}`);
    const forged = await api('POST', '/classes/Score', { session: other.session, body: { ...PROGRESS, userId: p.id } });
    assert.equal(forged.body.code, 119);
    const misnamed = await api('POST', '/classes/Score', { session: other.session, body: { ...PROGRESS, username: p.name } });
    assert.equal(misnamed.body.code, 119);
  });

  test('another account cannot change a Score, nor can its owner hand it over', async () => {
    const owner = await player(`di-${runId}`, { totalcredits: 777 });
    const rival = await player(`ed-${runId}`);
    const route = `/classes/Score/${owner.scoreId}`;

    const cases = [
      ['rival, progress', rival.session, { totalcredits: 0 }, 101],
      ['rival, userId', rival.session, { userId: rival.id }, 101],
      ['rival, ACL', rival.session, { ACL: { '*': { read: true, write: true } } }, 101],
      ['no session', undefined, { totalcredits: 0 }, 101],
      ['owner, userId', owner.session, { userId: rival.id }, 119],
      ['owner, username', owner.session, { username: 'someone else' }, 119],
      ['owner, public write', owner.session, { ACL: { '*': { read: true, write: true } } }, 119],
      ['owner, writer added', owner.session,
        { ACL: { '*': { read: true }, [owner.id]: { write: true }, [rival.id]: { write: true } } }, 119],
      ['owner, credits not a number', owner.session, { totalcredits: 'lots' }, 142],
      ['owner, credits removed', owner.session, { totalcredits: { __op: 'Delete' } }, 142],
      ['owner, unknown field', owner.session, { cheat: 1 }, 119],
    ];
    for (const [label, session, body, code] of cases) {
      const r = await api('PUT', route, { session, body });
      assert.equal(r.body.code, code, `${label}: ${JSON.stringify(r.body)}`);
    }
    const del = await api('DELETE', route, { session: owner.session });
    assert.equal(del.body.code, 119, 'delete');
    // The owner's upload in the game's own form, but with a wrong key or a body that is not JSON.
    const wrongKey = await api('PUT', route,
      { session: owner.session, body: { totalcredits: 0 }, headers: { 'X-Parse-REST-API-Key': 'x'.repeat(24) } });
    assert.equal(wrongKey.status, 403, JSON.stringify(wrongKey.body));
    for (const raw of ['{"totalcredits":0', '0']) {
      const broken = await api('PUT', route, { session: owner.session, raw });
      assert.deepEqual([broken.status, broken.body.code], [400, 107], raw);
    }

    const got = await api('GET', route);
    assert.equal(got.body.totalcredits, 777);
    assert.equal(got.body.userId, owner.id);
    assert.equal(got.body.username, owner.name);
    assert.deepEqual(got.body.ACL, { '*': { read: true }, [owner.id]: { write: true } });

    // Sending the unchanged owner fields along is harmless.
    const same = await api('PUT', route, { session: owner.session, body: { userId: owner.id, totalcredits: 778 } });
    assert.equal(same.status, 200, JSON.stringify(same.body));
  });
});

describe('leaderboard', () => {
  test('a query without order gives the top 100 of 150 by credits, ties by objectId', async () => {
    // 150 rows above every other test's credits, three to each value, so that the cut at
    // 100 falls inside a tie.
    const rows = Array.from({ length: 150 }, (_, i) => ({
      totalcredits: 10_000_000 + ((i * 7) % 50) * 1000,
      level: 1 + (i % 40),
      progressive: i / 100,
      levelprogress: 0,
      username: `lb-${runId}-${i}`,
      userId: `lb${runId}${i}`,
    }));
    // Each Score belongs to an account (the database holds it to that); the accounts are
    // made straight in the database, without 150 password hashes.
    stack.cluster.psql(`INSERT INTO "_User" ("objectId", username, "createdAt", "updatedAt") VALUES ${
      rows.map((row) => `('${row.userId}', '${row.username}', now(), now())`).join(',')};`);
    for (let i = 0; i < rows.length; i += 50) {
      const r = await api('POST', '/batch', {
        master: true,
        body: { requests: rows.slice(i, i + 50).map((body) => ({ method: 'POST', path: '/parse/classes/Score', body })) },
      });
      assert.equal(r.status, 200, JSON.stringify(r.body).slice(0, 300));
      r.body.forEach((answer, j) => {
        assert.ok(answer.success, JSON.stringify(answer));
        rows[i + j].objectId = answer.success.objectId;
      });
    }
    const expected = [...rows]
      .sort((a, b) => b.totalcredits - a.totalcredits || (a.objectId < b.objectId ? -1 : 1))
      .slice(0, 100)
      .map((row) => row.objectId);

    const board = await api('GET', `/classes/Score${where({ totalcredits: { $gte: 0 } })}&limit=100`);
    assert.equal(board.status, 200);
    assert.equal(board.body.results.length, 100);
    assert.deepEqual(board.body.results.map((r) => r.objectId), expected);
    const first = board.body.results[0];
    assert.equal(typeof first.username, 'string');
    assert.equal(typeof first.level, 'number');

    const ordered = await api('GET', `/classes/Score${where({ totalcredits: { $gte: 0 } })}&limit=3&order=totalcredits`, { master: true });
    assert.ok(ordered.body.results[0].totalcredits < 10_000_000, 'an explicit order is kept');
  });

  test('the game\'s read, answered in front of parse-server, is parse-server\'s own answer and counts against its limit', async () => {
    // A row nobody may read (as a master key could set it): left out on both paths.
    stack.cluster.psql(`UPDATE "Score" SET "_rperm" = '{someone}' WHERE "objectId" = (SELECT "objectId" FROM "Score" ` +
      'ORDER BY totalcredits DESC, "objectId" LIMIT 1 OFFSET 2);');
    const hidden = stack.cluster.psql(`SELECT "objectId" FROM "Score" WHERE "_rperm" = '{someone}'`, { args: ['-At'] }).trim();
    // Rows as the master key could leave them (its rows have no ACL): an empty field, write
    // permission alone (readable by everyone), read and write for one entry.
    stack.cluster.psql('WITH top AS (SELECT "objectId", row_number() OVER (ORDER BY totalcredits DESC, "objectId") AS n FROM "Score") ' +
      `UPDATE "Score" s SET levelprogress = CASE WHEN n = 1 THEN NULL ELSE levelprogress END, ` +
      `"_rperm" = CASE WHEN n = 5 THEN ARRAY['*', "userId"] ELSE "_rperm" END, ` +
      `"_wperm" = CASE WHEN n IN (4, 5) THEN ARRAY["userId"] ELSE "_wperm" END FROM top ` +
      'WHERE s."objectId" = top."objectId" AND n IN (1, 4, 5);');
    // parse-server's own path: a Parse header the read ignores and the front does not take.
    const itself = { 'X-Parse-Revocable-Session': '1' };
    const reads = [[0, 100], [10_020_000, 7], [10_000_000.5, 1], [1e15, 5]];
    for (const [i, [gte, limit]] of reads.entries()) {
      const route = `/classes/Score${where({ totalcredits: { $gte: gte } })}&limit=${limit}`;
      const from = { localAddress: `127.0.40.${i + 1}` };
      const front = await api('GET', route, from);
      const parse = await api('GET', route, { ...from, headers: itself });
      assert.equal(front.status, 200, JSON.stringify(front.body));
      assert.equal(JSON.stringify(front.body), JSON.stringify(parse.body), `$gte ${gte}, limit ${limit}`);
      assert.ok(!front.body.results.some((r) => r.objectId === hidden), 'the unreadable row');
    }
    // One limit for both paths: 60 finds a minute from an address.
    const statuses = [];
    for (let i = 0; i < 61; i++) {
      const r = await api('GET', `/classes/Score${where({ totalcredits: { $gte: 0 } })}&limit=1`,
        { localAddress: '127.0.41.1', headers: i % 2 ? itself : {} });
      statuses.push(r.status);
    }
    assert.deepEqual([statuses.slice(0, 60).every((s) => s === 200), statuses[60]], [true, 429], statuses.join(' '));
  });

  test('only the game\'s plain leaderboard read is taken in front of parse-server', () => {
    const path = `${settings.url.pathname}/classes/Score`;
    const board = `?where=${encodeURIComponent('{"totalcredits":{"$gte":0}}')}`;
    const cases = [
      [`${board}&limit=100`, { gte: 0, limit: 100 }],
      [`?limit=20&where=${encodeURIComponent('{"totalcredits":{"$gte":-5.5}}')}`, { gte: -5.5, limit: 20 }],
      [board, null],
      [`${board}&limit=101`, null],
      [`${board}&limit=0`, null],
      [`${board}&limit=100&order=totalcredits`, null],
      [`${board}&limit=100&limit=5`, null],
      [`?where=${encodeURIComponent('{"totalcredits":{"$gte":0,"$lte":9}}')}&limit=5`, null],
      [`?where=${encodeURIComponent('{"userId":"abc"}')}&limit=5`, null],
      [`?where=${encodeURIComponent('{"totalcredits":{"$gte":"0"}}')}&limit=5`, null],
      ['?where=%7Bnot-json&limit=5', null],
    ];
    for (const [query, expected] of cases) {
      assert.deepEqual(leaderboardAsked({ method: 'GET', url: `${path}${query}` }, path), expected, query);
    }
    assert.equal(leaderboardAsked({ method: 'POST', url: `${path}${board}&limit=5` }, path), null);
  });
});

describe('Shares', () => {
  test('anyone may add a share; nobody but the master key reads one', async () => {
    const user = await signup(`fa-${runId}`);
    const url = 'https://www.facebook.com/123/posts/456';
    const withSession = await api('POST', '/classes/Shares', { session: user.session, body: { URL: url } });
    assert.equal(withSession.status, 201, JSON.stringify(withSession.body));
    const loggedOut = await api('POST', '/classes/Shares', { body: { URL: url } });
    assert.equal(loggedOut.status, 201, JSON.stringify(loggedOut.body));
    const id = loggedOut.body.objectId;

    const denied = [
      ['find', 'GET', '/classes/Shares', undefined, undefined],
      ['find with a session', 'GET', '/classes/Shares', undefined, user.session],
      ['get', 'GET', `/classes/Shares/${id}`, undefined, undefined],
      ['update', 'PUT', `/classes/Shares/${id}`, { URL: 'https://example.org/' }, user.session],
      ['delete', 'DELETE', `/classes/Shares/${id}`, undefined, user.session],
      ['bad address', 'POST', '/classes/Shares', { URL: 'javascript:alert(1)' }, undefined],
      ['no address', 'POST', '/classes/Shares', {}, undefined],
      ['extra field', 'POST', '/classes/Shares', { URL: url, note: 'x' }, undefined],
    ];
    for (const [label, method, route, body, session] of denied) {
      const r = await api(method, route, { body, session });
      assert.ok(r.status >= 400 && [119, 142].includes(r.body.code), `${label}: ${JSON.stringify(r.body)}`);
    }

    const stored = await api('GET', `/classes/Shares/${id}`, { master: true });
    assert.equal(stored.body.URL, url);
    assert.deepEqual(stored.body.ACL, {});
  });
});

describe('rate limits', () => {
  test('log-ins are counted by the peer\'s address, loopback\'s too: X-Forwarded-For from a client is not believed', async () => {
    const attempt = (i, localAddress) => api('POST', '/login', {
      body: { username: `nobody${i}-${runId}`, password: 'x' },
      headers: { 'X-Forwarded-For': `203.0.113.${i}` },
      localAddress,
    });
    for (const from of ['127.0.0.3', '127.0.0.1']) {
      const codes = [];
      for (let i = 0; i < 21; i++) codes.push((await attempt(i, from)).status);
      assert.deepEqual(codes.slice(0, 20), Array(20).fill(404), from);
      assert.equal(codes[20], 429, `${from}: a rotated X-Forwarded-For changes nothing`);
    }
    assert.equal((await attempt(0, '127.0.0.4')).status, 404, 'another client address is not limited');
  });

  test('failed log-ins are counted per account too, whatever address they come from, look-alike names as one', async () => {
    const user = await signup(`guarded-${runId}`);
    const attempt = (i, username = user.name, password = 'wrong') =>
      api('POST', '/login', { body: { username, password }, localAddress: `127.0.3.${1 + i}` });
    const codes = [];
    for (let i = 0; i < 10; i++) codes.push((await attempt(i)).body.code);
    assert.deepEqual(codes, Array(10).fill(101));
    // Cyrillic "а" and "е" for the Latin letters: the same account to a reader.
    const lookAlike = user.name.replace('a', '\u0430').replace('e', '\u0435');
    assert.equal((await attempt(11, lookAlike)).status, 429, 'a look-alike of the name');
    const right = await attempt(12, user.name, user.password);
    assert.deepEqual([right.status, right.body.code], [429, 100], 'even the right password, until the window ends');
    const other = await signup(`unguarded-${runId}`);
    assert.equal((await attempt(13, other.name, other.password)).status, 200, 'another account is not limited');
  });
});

describe('several instances on one database', () => {
  test('a second instance, on TCP with the password as deployed, serves the same data', async () => {
    const port = await freePort();
    await stack.addServer(port, { env: { FG_DATABASE_SOCKET_DIR: '' } });
    const second = `http://127.0.0.1:${port}${settings.url.pathname}`;
    const p = await player(`gu-${runId}`);
    const put = await api('PUT', `/classes/Score/${p.scoreId}`, { url: second, session: p.session, body: { totalcredits: 4242 } });
    assert.equal(put.status, 200, JSON.stringify(put.body));
    const got = await api('GET', `/classes/Score/${p.scoreId}`);
    assert.equal(got.body.totalcredits, 4242);
    const again = await api('POST', '/classes/Score', { url: second, session: p.session, body: PROGRESS });
    assert.equal(again.body.code, 137);
    const indexes = stack.cluster.psql(`SELECT indexname FROM pg_indexes WHERE tablename = 'Score' ORDER BY 1`, { args: ['-At'] });
    assert.deepEqual(indexes.trim().split('\n'), ['Score_pkey', 'Score_unique_userId', 'totalcredits_1']);
  });
});
