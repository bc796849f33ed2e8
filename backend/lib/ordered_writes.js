// A Score is written only by a request received after the one that wrote it last. The
// moment of receipt is HAProxy's (its X-Fg-Received header, in microseconds) or, for a
// request that reached the instance directly, the instance's own when it read the
// headers; it becomes the row's updatedAt, and the UPDATE carries `updatedAt < receipt`
// in its WHERE clause. So a request that an instance runs late (it was stopped, and
// HAProxy meanwhile sent the request to another instance, which answered it) changes
// nothing once a newer one has been written: no acknowledged upload is undone.
//
// The receipt, not a sequence in the row, orders the writes because the game sends none:
// its upload is the four progress fields alone, and each is sent after the answer to the
// one before, so the order of receipt is the order the player made them.
'use strict';

const { performance } = require('node:perf_hooks');

const RECEIVED = 'x-fg-received';
const MICROS = /^[0-9]{16}$/;

function nowMicros() {
  return String(Math.round((performance.timeOrigin + performance.now()) * 1000));
}

// Keeps the balancer's receipt when the peer is the balancer, and replaces anything else
// with this instance's clock. Answers false for a request whose connection has already
// closed: nobody waits for its answer; it is one a stopped instance ran late, and it must
// not be run as new. (A closed TCP connection's peer is unknown; on a Unix socket, which
// names no peer, `trusted` vouches for every one.)
function stampReceipt(req, trusted) {
  const peer = req.socket.remoteAddress;
  if (req.socket.destroyed || (!peer && !trusted(peer))) return false;
  const sent = req.headers[RECEIVED];
  if (!(trusted(peer) && typeof sent === 'string' && MICROS.test(sent))) {
    req.headers[RECEIVED] = nowMicros();
  }
  return true;
}

// An ISO 8601 time with microseconds (PostgreSQL keeps them), from the header's value.
function receiptOf(headers) {
  const micros = headers && MICROS.test(headers[RECEIVED] || '') ? headers[RECEIVED] : nowMicros();
  const ms = Number(micros.slice(0, -3));
  return `${new Date(ms).toISOString().slice(0, -1)}${micros.slice(-3)}Z`;
}

// Whether the Score exists, writable with `acl`, written at or after `receipt`: then the
// write came late and the newer one stands.
async function supersededBy(database, objectId, receipt, acl) {
  const row = await database.adapter._client.oneOrNone(
    'SELECT 1 FROM "Score" WHERE "objectId" = $1 AND "updatedAt" >= $2 AND ' +
    '($3::text[] IS NULL OR "_wperm" IS NULL OR "_wperm" && $3::text[])', [objectId, receipt, acl || null]);
  return Boolean(row);
}

// database.update of a Score under the ordering above. A late write answers as the write
// it was would have, before the newer one: with success and without effect.
async function updateScore(database, query, fields, options = {}, receipt, ...rest) {
  const ordered = { ...query, updatedAt: { $lt: { __type: 'Date', iso: receipt } } };
  try {
    return await database.update('Score', ordered, { ...fields, updatedAt: receipt }, options, ...rest);
  } catch (error) {
    const objectId = typeof query.objectId === 'string' ? query.objectId : null;
    if (error && error.code === 101 && objectId && await supersededBy(database, objectId, receipt, options.acl)) {
      return {};
    }
    throw error;
  }
}

// Puts parse-server's own writes of one request's Score under the same ordering: its
// database controller is made for each request, and the Score trigger gets it.
function orderScoreWrites(config, headers) {
  const database = config.database;
  if (!database || database.orderedBy) return;
  const receipt = receiptOf(headers);
  const update = database.update.bind(database);
  const create = database.create.bind(database);
  database.orderedBy = receipt;
  database.update = (className, query, fields, options, ...rest) => (className === 'Score' && !options?.many
    ? updateScore({ update, adapter: database.adapter }, query, fields, options, receipt, ...rest)
    : update(className, query, fields, options, ...rest));
  database.create = (className, fields, ...rest) => create(className,
    className === 'Score' ? { ...fields, createdAt: receipt, updatedAt: receipt } : fields, ...rest);
}

module.exports = { stampReceipt, receiptOf, updateScore, orderScoreWrites, RECEIVED };
