// The game's leaderboard read, GET /classes/Score?where={"totalcredits":{"$gte":N}}&limit=L
// without a session, is nearly every read a running backend answers, and parse-server spends
// most of its time on the way to the one query it makes: some twenty middlewares, a fresh
// copy of its configuration, the query turned into a Parse.Query for the Score trigger and
// back. For this shape the trigger has nothing to decide (it passes the query and orders it
// by credits, highest first, then objectId), so it is answered here, with parse-server's own
// rate limits (counted in the same store) and its own database find, under the public read
// permission, with the same order and parse-server's own cross-origin headers: the same
// answer, byte for byte.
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

// A trigger after the find, or live queries, would need parse-server's own path.
function needsParseServer(config) {
  return (config.state && config.state !== 'ok') ||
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

async function find(config, { gte, limit }) {
  const results = await config.database.find('Score', { totalcredits: { $gte: gte } },
    { limit, sort: { totalcredits: -1, objectId: 1 }, acl: ['*'] }, Auth.nobody(config));
  await config.filesController.expandFilesInObject(config, results);
  return { results };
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
