// Every call to the shared Redis is bounded: a Redis that is stopped (not dead: its
// connections stay open and nothing answers) would otherwise hold each request that asks
// it something for as long as it is stopped. parse-server makes its own clients, for the
// rate limits and the session cache, with node-redis's createClient; every client made
// in this process gets these settings.
'use strict';

const redis = require('redis');

// Redis answers in well under a millisecond; a call not answered in this time fails.
const CALL_TIMEOUT_MS = 200;

const bounded = (options = {}) => ({
  ...options,
  commandOptions: { timeout: CALL_TIMEOUT_MS, ...(options.commandOptions || {}) },
  socket: {
    connectTimeout: 1000,
    reconnectStrategy: (retries) => Math.min(100 * 2 ** retries, 2000),
    ...(options.socket || {}),
  },
});

if (!redis.createClient.bounded) {
  const createClient = redis.createClient;
  redis.createClient = (options) => createClient(bounded(options));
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
