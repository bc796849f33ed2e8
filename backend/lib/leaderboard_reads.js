// The game's leaderboard read, GET /classes/Score?where={"totalcredits":{"$gte":N}}&limit=L
// without a session, is nearly every read a running backend answers, and parse-server spends
// most of its time on the way to the one query it makes: some twenty middlewares, a fresh
// copy of its configuration, the query turned into a Parse.Query for the Score trigger and
// back. For this shape the trigger has nothing to decide (it passes the query and orders it
// by credits, highest first, then objectId), so it is answered here, with parse-server's own
// rate limits (counted in the same store), the statement its find sends (under the public
// read permission, in the same order), its rows turned into objects as parse-server turns
// them, and its cross-origin headers: the same answer, byte for byte. That conversion is the
// one of numbers and strings: were the Score to get a field of another type, every read
// would go to parse-server.
//
// Only the plainest form is taken: the game's own headers and nothing more, no session, no
// browser origin, no body. Every other read goes on to parse-server unchanged.
'use strict';

const Auth = require('parse-server/lib/Auth');
const Config = require('parse-server/lib/Config');
const triggers = require('parse-server/lib/triggers');
const { allowCrossDomain } = require('parse-server/lib/middlewares');

const { checkScoreQuery } = require('../cloud/rules');
const { keyMatches } = require('./progress_uploads');
const { definitions } = require('./schema');

const ROUTE = '/classes/Score';
const LIMIT = /^(?:[1-9][0-9]?|100)$/;
// The headers of the game's read; any other Parse header (a session, a master key, ...) is
// parse-server's to read.
const KNOWN_HEADERS = new Set([
  'x-parse-application-id', 'x-parse-rest-api-key', 'x-parse-javascript-key', 'x-parse-client-key',
  'x-parse-installation-id', 'x-parse-client-version',
]);
// parse-server's code for a rate limit, and the status it answers it with.
const TOO_MANY_REQUESTS = 100;
// The statement parse-server's find sends for the read without a session.
const BOARD_SQL = 'SELECT * FROM "Score" WHERE "totalcredits" >= $1 AND ("_rperm" IS NULL OR "_rperm" && ARRAY[\'*\']) ' +
  'ORDER BY "totalcredits" DESC, "objectId" ASC LIMIT $2';
// Whether every field of the Score reaches the answer as it is read from its column.
const PLAIN_FIELDS = Object.values(definitions.find((d) => d.className === 'Score').fields)
  .every((field) => field.type === 'Number' || field.type === 'String');
const TIMES = new Set(['createdAt', 'updatedAt']);

function plainHeaders(headers) {
  if (headers.origin !== undefined || headers.authorization !== undefined) return false;
  if (headers['transfer-encoding'] !== undefined || Number(headers['content-length'] || 0) !== 0) return false;
  return Object.keys(headers).every((name) => !name.startsWith('x-parse-') || KNOWN_HEADERS.has(name));
}

// { gte, limit } of a leaderboard read, or null for any other request.
function leaderboardAsked(req, path) {
  if (req.method !== 'GET') return null;
  const mark = req.url.indexOf('?');
  if (mark < 0 || req.url.slice(0, mark) !== path) return null;
  const params = new URLSearchParams(req.url.slice(mark + 1));
  const names = [...params.keys()];
  if (names.length !== 2 || !params.has('where') || !params.has('limit') || !LIMIT.test(params.get('limit'))) return null;
  let where;
  try {
    where = JSON.parse(params.get('where'));
  } catch {
    return null;
  }
  const bound = where && typeof where === 'object' && !Array.isArray(where) && Object.keys(where).length === 1
    ? where.totalcredits : undefined;
  if (!bound || typeof bound !== 'object' || Object.keys(bound).length !== 1 || !Number.isFinite(bound.$gte)) return null;
  const limit = Number(params.get('limit'));
  // The Score trigger's own rule, which parse-server would apply.
  if (checkScoreQuery({ where, limit }, false) !== null) return null;
  return { gte: bound.$gte, limit };
}

// A trigger after the find, or a field to convert, would need parse-server's own path.
function needsParseServer(config) {
  return !PLAIN_FIELDS || (config.state && config.state !== 'ok') ||
    Boolean(triggers.getTrigger('Score', triggers.Types.afterFind, config.applicationId));
}

// parse-server's rate limits on the route, counted as its own middleware counts them (by the
// client's address, in the shared store). Answers false when one is exceeded.
async function admitted(req, res, config) {
  const limits = (config.rateLimits || []).filter((limit) => (limit.path.regexp || limit.path).test(ROUTE));
  if (!limits.length) return true;
  // What the limiter reads of a request inside parse-server: its path there, its config
  // (the client's address), its session (none) and its auth (not the master key).
  const inside = Object.create(req, {
    path: { value: ROUTE },
    config: { value: { ...config, ip: req.ip } },
    info: { value: { appId: config.applicationId } },
    auth: { value: Auth.nobody(config) },
  });
  try {
    await Promise.all(limits.map((limit) => limit.handler(inside, res, (error) => {
      if (error && error.code === TOO_MANY_REQUESTS) throw error;
    })));
    return true;
  } catch (error) {
    if (error && error.code === TOO_MANY_REQUESTS) {
      res.status(429).json({ code: TOO_MANY_REQUESTS, error: error.message });
      return false;
    }
    throw error;
  }
}

// A row as parse-server's adapter and database controller give it: the times in ISO form,
// empty columns left out, the permissions turned into the ACL (reads first, then writes),
// in the columns' order.
function toObject({ _rperm, _wperm, ...object }) {
  for (const column of Object.keys(object)) {
    if (object[column] === null) delete object[column];
    else if (TIMES.has(column)) object[column] = object[column].toISOString();
  }
  if (_rperm || _wperm) {
    const acl = {};
    for (const entry of _rperm || []) acl[entry] = { ...acl[entry], read: true };
    for (const entry of _wperm || []) acl[entry] = { ...acl[entry], write: true };
    object.ACL = acl;
  }
  return object;
}

async function find(config, { gte, limit }) {
  const rows = await config.database.adapter._client.any(BOARD_SQL, [gte, limit]);
  return { results: rows.map(toObject) };
}

// `appId`, `mountPath` and `serverURL` of the parse-server this stands in front of.
function leaderboardReads({ appId, mountPath, serverURL }) {
  const path = `${mountPath}${ROUTE}`;
  let shared = null;
  const configOf = () => shared || (shared = Config.get(appId, serverURL) || null);
  const crossOrigin = allowCrossDomain(appId);
  return async (req, res, next) => {
    const asked = leaderboardAsked(req, path);
    if (!asked || req.headers['x-parse-application-id'] !== appId || !plainHeaders(req.headers) ||
        (req.body && Object.keys(req.body).length > 0)) {
      next();
      return;
    }
    const config = configOf();
    if (!config || !keyMatches(config, req.headers) || needsParseServer(config)) {
      next();
      return;
    }
    try {
      // In parse-server's order: the cross-origin headers, the limits, the find.
      crossOrigin(req, res, () => {});
      if (!(await admitted(req, res, config))) return;
      res.status(200).json(await find(config, asked));
    } catch {
      // parse-server answers below, with the fault it has always given (the read is then
      // counted once more against the limit).
      next();
    }
  };
}

module.exports = { leaderboardReads, leaderboardAsked };
