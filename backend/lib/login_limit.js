// Failed log-ins counted per account, beside parse-server's count per client address: a
// password guessed from many addresses meets this one. Names that a player cannot tell
// apart count as one account (cloud/names.js). Counted in the shared Redis when there is
// one (each call bounded by its timeout; a Redis that does not answer counts nothing, and
// the per-address limit still holds), otherwise in this instance's memory.
'use strict';

const { nameKey } = require('../cloud/names');

const MAX_FAILURES = 10;
const WINDOW_MS = 10 * 60 * 1000;
// parse-server's answer to a wrong name or password.
const INVALID_LOGIN = 101;

function memoryCounts() {
  const counts = new Map();
  return {
    async get(key) {
      const entry = counts.get(key);
      if (!entry || entry.until < Date.now()) return 0;
      return entry.count;
    },
    async increment(key) {
      const entry = counts.get(key);
      if (!entry || entry.until < Date.now()) counts.set(key, { count: 1, until: Date.now() + WINDOW_MS });
      else entry.count++;
    },
  };
}

function redisCounts(client) {
  return {
    async get(key) {
      return Number(await client.get(key)) || 0;
    },
    async increment(key) {
      // The window starts with the first failure; each call is bounded (lib/redis_calls.js).
      await client.set(key, '0', { PX: WINDOW_MS, NX: true });
      await client.incr(key);
    },
  };
}

// `client`: a connected node-redis client, or null. admit(req, res) resolves false when
// the account named in the body has failed too often, and otherwise counts the attempt
// if it fails.
function loginLimit({ client = null, onError = () => {} } = {}) {
  const counts = client ? redisCounts(client) : memoryCounts();
  return {
    async admit(req, res) {
      const name = req.body && req.body.username;
      if (typeof name !== 'string' || name.length > 256) return true;
      const key = `fg:login-failures:${nameKey(name)}`;
      try {
        if (await counts.get(key) >= MAX_FAILURES) return false;
      } catch (error) {
        onError(error);
        return true;
      }
      const json = res.json.bind(res);
      res.json = (body) => {
        if (body && body.code === INVALID_LOGIN) counts.increment(key).catch(onError);
        return json(body);
      };
      return true;
    },
  };
}

module.exports = { loginLimit, MAX_FAILURES };
