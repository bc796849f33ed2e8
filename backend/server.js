// One stateless parse-server instance. Its options come from the game's settings file and
// the environment (lib/options.js); any number of instances may share one database.
// Stops on SIGINT or SIGTERM, and when the supervisor that started it goes away.
'use strict';

// parse-server makes its first logger when it is loaded, before it reads any option; it
// would write into ./logs of whatever folder this runs in. Its log files are this
// backend's own (lib/logger.js).
process.env.PARSE_SERVER_LOGS_FOLDER = 'null';

const { ParseServer } = require('parse-server');
const Config = require('parse-server/lib/Config');

const { gate } = require('./lib/gate');
const { clearSocket, openToGroup } = require('./lib/listen_socket');
const { loginLimit } = require('./lib/login_limit');
const { buildOptions, redisUrl, MAX_BODY_BYTES } = require('./lib/options');
const { leaderboardReads } = require('./lib/leaderboard_reads');
const { progressUploads } = require('./lib/progress_uploads');

const UNIQUE_INDEX = 'Score_unique_userId';

async function main() {
  const options = buildOptions();
  const adapter = () => Config.get(options.appId).database.adapter;

  // parse-server's schema indexes are not unique; one Score per account is enforced by
  // the database itself, made once the class exists and before the first request, with
  // the name keys and the Score's tie to its account (lib/storage.js).
  options.schema = {
    ...options.schema,
    afterMigration: async () => {
      await adapter().ensureUniqueness('Score', null, ['userId']);
      await adapter().ensureAccountConstraints();
    },
  };
  options.serverCloseComplete = () => process.exit(0);
  const redis = redisUrl(process.env);
  const limiterClient = redis ? require('redis').createClient({ url: redis }) : null;
  const reportRedis = (error) => options.loggerAdapter.line('warn', `Redis: ${error && error.message}`);
  if (limiterClient) {
    limiterClient.on('error', () => {});
    limiterClient.connect().catch(reportRedis);
  }
  const socket = process.env.FG_SOCKET || null;
  // On a socket only the balancer reaches the instance; on TCP only the addresses named.
  const proxies = new Set(socket ? [] : options.trustProxy || []);
  const trusted = socket ? () => true
    : (address) => proxies.has(address) || proxies.has((address || '').replace(/^::ffff:/, ''));
  // Ready only while a query through the instance's own pool is answered, and Redis
  // answers when there is one.
  const checks = gate({
    mountPath: options.mountPath,
    ready: () => Promise.all([adapter()._client.one('SELECT 1'), options.cacheAdapter ? options.cacheAdapter.ping() : null]),
    logger: options.loggerAdapter,
    maxBodyBytes: MAX_BODY_BYTES,
    trusted,
    logins: loginLimit({ client: limiterClient, onError: reportRedis }),
  });
  const instance = { appId: options.appId, mountPath: options.mountPath, serverURL: options.serverURL };
  const uploads = progressUploads(instance);
  const reads = leaderboardReads(instance);
  options.middleware = (req, res, next) => checks(req, res, (error) => (error ? next(error)
    : uploads(req, res, () => reads(req, res, next))));

  if (socket) await clearSocket(socket);
  const server = await ParseServer.startApp(options);
  if (socket) openToGroup(socket);
  // Idle connections stay open longer than a load balancer keeps its own (commonly 60 s),
  // so that it never sends a request on a connection this side is closing.
  const keepAlive = Number(process.env.FG_KEEP_ALIVE_TIMEOUT_MS || 65000);
  server.server.keepAliveTimeout = keepAlive;
  server.server.headersTimeout = keepAlive + 1000;

  const index = await adapter()._client.oneOrNone(
    'SELECT 1 FROM pg_indexes WHERE tablename = $1 AND indexname = $2', ['Score', UNIQUE_INDEX]);
  if (!index) {
    console.error(`server: the unique index ${UNIQUE_INDEX} could not be made; see the log above`);
    process.exit(1);
  }

  if (process.send) {
    process.on('disconnect', () => server.handleShutdown());
    process.send({ ready: true, port: options.port });
  }
  console.log(`server: listening on ${socket ? `${socket} (${options.mountPath})` : `http://${options.host}:${options.port}${options.mountPath}`}`);
}

main().catch((error) => {
  console.error(`server: ${error.message || error}`);
  process.exit(1);
});
