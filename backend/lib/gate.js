// What every request passes before parse-server: the readiness probe, the refusal of
// credentials in a URL, its time of receipt (lib/ordered_writes.js), its body read and
// checked (lib/json_body.js), the limit on failed log-ins per account, and one log line
// for each refused request.
'use strict';

const { readJsonBody } = require('./json_body');
const { stampReceipt } = require('./ordered_writes');

const READY_TIMEOUT_MS = 1000;
const INTERNAL_ERROR = 1;
const INVALID_JSON = 107;
// parse-server's code for a rate limit.
const TOO_MANY_REQUESTS = 100;

function withTimeout(promise, ms) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`no answer in ${ms} ms`)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Remembers the Parse error code and message of a refusal for its log line. A client learns
// why it was refused, except for a fault of the server's own, whose details (a database
// address, a statement) stay in the log.
function noteParseError(res) {
  const json = res.json.bind(res);
  res.json = (body) => {
    if (!body || typeof body !== 'object' || res.statusCode < 400) return json(body);
    res.locals.refusal = { code: body.code, error: body.error || body.message };
    if (res.statusCode >= 500 || body.code === INTERNAL_ERROR) {
      return json({ code: INTERNAL_ERROR, error: 'Internal server error.' });
    }
    return json(body);
  };
}

function logRefusal(req, res, logger) {
  const { code, error } = res.locals.refusal || {};
  const route = (req.originalUrl || req.url).split('?')[0];
  const reason = [code, error ? JSON.stringify(String(error).slice(0, 200)) : ''].filter((x) => x !== undefined && x !== '');
  logger.line('refused', `${req.method} ${route} ${res.statusCode} ${reason.join(' ')} from ${req.ip}`);
}

// `ready()` resolves when the instance can reach its database (and Redis); `logger` has
// line(level, text); `maxBodyBytes` is parse-server's own limit, here answered before the
// body is read; `trusted(address)` tells the balancer's address; `logins` counts failed
// log-ins per account (lib/login_limit.js).
function gate({ mountPath, ready, logger, maxBodyBytes, trusted, logins }) {
  const readyPath = `${mountPath}/ready`;
  const loginPath = `${mountPath}/login`;
  return async (req, res, next) => {
    const route = req.path.replace(/\/+$/, '');
    if (route === readyPath && (req.method === 'GET' || req.method === 'HEAD')) {
      try {
        await withTimeout(ready(), READY_TIMEOUT_MS);
        res.status(200).json({ status: 'ready' });
      } catch (error) {
        res.status(503).json({ status: 'unavailable', error: 'the database does not answer' });
      }
      return;
    }
    noteParseError(res);
    res.on('finish', () => { if (res.statusCode >= 400) logRefusal(req, res, logger); });
    // A log-in is a POST with the credentials in its body: a URL ends up in the logs of
    // every proxy on the way. A browser asks first whether it may POST (OPTIONS, no
    // credentials): that goes on to the origin check.
    const asks = req.method === 'OPTIONS';
    if (route === loginPath && ((req.method !== 'POST' && !asks) || Object.keys(req.query || {}).length > 0)) {
      res.set('Allow', 'POST');
      res.status(405).json({ code: 119, error: 'log-in is a POST with the credentials in its body' });
      return;
    }
    if (Number(req.headers['content-length'] || 0) > maxBodyBytes) {
      res.status(413).json({ code: 142, error: `a request body holds at most ${maxBodyBytes} bytes` });
      return;
    }
    if (!stampReceipt(req, trusted)) {
      req.socket.destroy();
      return;
    }
    try {
      await readJsonBody(req, maxBodyBytes);
    } catch (error) {
      res.status(error.status || 400).json({ code: error.status === 413 ? 142 : INVALID_JSON, error: error.message });
      return;
    }
    // Names are stored in NFC (cloud/rules.js); a log-in finds the name whatever form it is typed in.
    if (route === loginPath && req.body && typeof req.body.username === 'string') {
      req.body.username = req.body.username.normalize('NFC');
    }
    if (route === loginPath && req.method === 'POST' && logins && !(await logins.admit(req, res))) {
      res.status(429).json({ code: TOO_MANY_REQUESTS, error: 'Too many failed log-ins for this account; try again later.' });
      return;
    }
    next();
  };
}

module.exports = { gate };
