// Every call to the shared Redis is bounded: a Redis that is stopped (not dead: its
// connections stay open and nothing answers) would otherwise hold each request that asks
// it something for as long as it is stopped. parse-server makes its own clients, for the
// rate limits and the session cache, with node-redis's createClient; every client made
// in this process gets these settings.
'use strict';

const redis = require('redis');

// Redis answers in well under a millisecond; a call not answered in this time fails.
const CALL_TIMEOUT_MS = 200;

class RedisTimeoutError extends Error {}

function withinTimeout(promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new RedisTimeoutError(`Redis did not answer in ${CALL_TIMEOUT_MS} ms`)), CALL_TIMEOUT_MS);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const bounded = (options = {}) => ({
  ...options,
  socket: {
    connectTimeout: 1000,
    reconnectStrategy: (retries) => Math.min(100 * 2 ** retries, 2000),
    ...(options.socket || {}),
  },
});

// node-redis bounds a command's wait to be written, not its wait for the answer: every
// command passes sendCommand, which is bounded here. (An answer that comes later is read
// and dropped by the client, which keeps its connection in step.)
if (!redis.createClient.bounded) {
  const createClient = redis.createClient;
  redis.createClient = (options) => {
    const client = createClient(bounded(options));
    // Typed commands reach sendCommand through the client's inner object.
    for (const target of new Set([client, client._self || client])) {
      const send = target.sendCommand.bind(target);
      target.sendCommand = (args, commandOptions) => withinTimeout(send(args, commandOptions));
    }
    return client;
  };
  redis.createClient.bounded = true;
}

// parse-server's session cache on the shared Redis, where a call that fails or times out
// is a miss (the session is then read from PostgreSQL) and never the request's failure.
function sessionCache(url, logger) {
  const { RedisCacheAdapter } = require('parse-server/lib/Adapters/Cache/RedisCacheAdapter');
  const report = (what) => (error) => logger.line('warn', `Redis ${what}: ${error && error.message}`);
  class SessionCache extends RedisCacheAdapter {
    async put(key, value, ttl) {
      return super.put(key, value, ttl).catch(report('put'));
    }

    async del(key) {
      return super.del(key).catch(report('del'));
    }

    async clear() {
      return super.clear().catch(report('clear'));
    }

    // For readiness: resolves when Redis answers.
    async ping() {
      await this.connect();
      return this.client.ping();
    }
  }
  return new SessionCache({ url });
}

module.exports = { sessionCache, bounded, CALL_TIMEOUT_MS };
