// parse-server's options for one instance, from the game's build settings and the
// environment:
//
//   FG_SETTINGS                 the game's settings file (default ../settings/fennigold.json):
//                               backend.url, backend.applicationId, backend.restApiKey
//   FG_DATABASE_URI             postgres://ROLE@HOST:PORT/DB (may carry the password itself)
//   FG_DATABASE_PASSWORD_FILE   the database password, when the URI has none
//   FG_DATABASE_SOCKET_DIR      reach the database over its Unix socket in this folder
//                               instead of the URI's host (same machine only)
//   FG_DB_POOL_SIZE             database connections per instance (default 20)
//   FG_MASTER_KEY_FILE          the master key (required; the key never sits in the environment)
//   FG_MAINTENANCE_KEY_FILE     the maintenance key (required)
//   FG_HOST, FG_PORT            where to listen (default 127.0.0.1 and the settings URL's port)
//   FG_SOCKET                   listen on this Unix socket instead, in a folder only the
//                               balancer can open: every peer is then the balancer, and the
//                               last address of X-Forwarded-For (the one it appended) counts
//   FG_LOGS_FOLDER              parse-server's log files (unset: console only)
//   FG_TRUST_PROXY              the load balancer's addresses, whose X-Forwarded-For is
//                               believed (default none: the peer's own address counts)
//   FG_REDIS_URL                redis://HOST:PORT of a Redis shared by all instances, for the
//                               rate limits and the session cache (optional)
//   FG_REDIS_PASSWORD_FILE      its password, when it has one
//   FG_LOG_NAME                 the log files' name in that folder (default parse-server)
//   FG_LOG_MAX_BYTES            size at which a log file is rotated (default 10 MB; 5 kept)
//   FG_KEEP_ALIVE_TIMEOUT_MS    idle keep-alive connections (default 65000; server.js)
//   FG_RATE_LIMIT_FACTOR        every rate limit's count multiplied by this whole number
//                               (default 1; a test machine's clients may need more)
//   FG_ALLOW_ORIGIN             the web pages whose scripts may call (comma-separated origins;
//                               default http://127.0.0.1:8080, where scripts/web serves the game)
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const { FileLogger } = require('./logger');
const { sessionCache } = require('./redis_calls');
const schema = require('./schema');
const cloud = require('../cloud/main');

const KEY_FORM = /^[A-Za-z0-9]{16,64}$/;
// The largest request body, for parse-server and for the gate in front of it.
const MAX_BODY_BYTES = 1024 * 1024;

function readSettings(file) {
  const settings = JSON.parse(fs.readFileSync(file, 'utf8'));
  const backend = settings.backend || {};
  const url = new URL(backend.url);
  for (const key of ['applicationId', 'restApiKey']) {
    if (!KEY_FORM.test(backend[key] || '')) {
      throw new Error(`${file}: backend.${key} must be letters and digits (16 to 64)`);
    }
  }
  return { url, applicationId: backend.applicationId, restApiKey: backend.restApiKey };
}

function readSecret(variable, env) {
  const file = env[variable];
  if (!file) throw new Error(`${variable} is not set`);
  const mode = fs.statSync(file).mode & 0o077;
  if (mode !== 0) throw new Error(`${variable}: ${file} must not be readable by others (chmod 600)`);
  const value = fs.readFileSync(file, 'utf8').trim();
  if (value.length < 32) throw new Error(`${variable}: ${file} holds no key`);
  return value;
}

// parse-server takes a database URI, whose parser neither decodes a password nor knows
// socket paths; its adapter, made here, also takes both as plain options. (Required here,
// not at the top, so that the tools that only read the settings do not load parse-server.)
function database(env) {
  if (!env.FG_DATABASE_URI) throw new Error('FG_DATABASE_URI is not set');
  const uri = new URL(env.FG_DATABASE_URI);
  if (!uri.searchParams.has('max')) uri.searchParams.set('max', env.FG_DB_POOL_SIZE || '20');
  const connection = {};
  if (env.FG_DATABASE_PASSWORD_FILE) connection.password = readSecret('FG_DATABASE_PASSWORD_FILE', env);
  // A host that is a folder means the Unix socket in it.
  if (env.FG_DATABASE_SOCKET_DIR) connection.host = env.FG_DATABASE_SOCKET_DIR;
  const { StorageAdapter } = require('./storage');
  return {
    databaseAdapter: new StorageAdapter({ uri: uri.toString(), databaseOptions: connection }),
    // With its own database adapter parse-server wants its files adapter named too; the
    // game stores no files (uploads are off), so one that refuses everything.
    filesAdapter: noFiles,
  };
}

const refuse = () => Promise.reject(new Error('this backend stores no files'));
const noFiles = { createFile: refuse, deleteFile: refuse, getFileData: refuse, getFileLocation: () => '' };

// Only these peers' X-Forwarded-For is believed; every other client is counted by the
// address it connects from, whatever it says about itself.
function trustProxy(value) {
  if (value === undefined || value === '' || value === 'false') return false;
  return value.split(',').map((s) => s.trim()).filter(Boolean);
}

function redisUrl(env) {
  if (!env.FG_REDIS_URL) return undefined;
  const url = new URL(env.FG_REDIS_URL);
  if (env.FG_REDIS_PASSWORD_FILE) url.password = readSecret('FG_REDIS_PASSWORD_FILE', env);
  return url.toString();
}

function rateFactor(value) {
  if (value === undefined || value === '') return 1;
  const factor = Number(value);
  if (!Number.isInteger(factor) || factor < 1) throw new Error('FG_RATE_LIMIT_FACTOR must be a whole number of 1 or more');
  return factor;
}

function rateLimits(redis, factor) {
  const minute = 60 * 1000;
  // Counted per client address, loopback's included: no address is exempt (behind HAProxy
  // every client's address is one it appended). With a Redis the counts are shared by all
  // instances. Requests with the master key are not counted.
  return [
    { requestPath: '/login', requestTimeWindow: minute, requestCount: 20 },
    { requestPath: '/users', requestMethods: ['POST'], requestTimeWindow: 10 * minute, requestCount: 10 },
    { requestPath: '/classes/Score', requestMethods: ['GET'], requestTimeWindow: minute, requestCount: 60 },
    { requestPath: '/classes/Shares', requestMethods: ['POST'], requestTimeWindow: minute, requestCount: 30 },
    { requestPath: '/functions/deleteAccount', requestTimeWindow: 10 * minute, requestCount: 10 },
  ].map((limit) => ({
    ...limit,
    requestCount: limit.requestCount * factor,
    errorResponseMessage: 'Too many requests.',
    includeInternalRequests: true,
    ...(redis ? { redisUrl: redis } : {}),
  }));
}

// Sessions and users looked up by one instance are found by the others; a log-out on one
// reaches them all at once.
// Every call to Redis is bounded in time (lib/redis_calls.js).
function cacheAdapter(redis, logger) {
  if (!redis) return {};
  return { cacheAdapter: sessionCache(redis, logger) };
}

// A browser lets a page of one of these origins read the answers; any other is refused.
function allowedOrigins(value) {
  const origins = (value || 'http://127.0.0.1:8080').split(',').map((s) => s.trim()).filter(Boolean);
  return origins.length ? origins : ['http://127.0.0.1:8080'];
}

function buildOptions(env = process.env) {
  const settingsFile = env.FG_SETTINGS || path.join(__dirname, '..', '..', 'settings', 'fennigold.json');
  const settings = readSettings(settingsFile);
  const mountPath = settings.url.pathname.replace(/\/+$/, '') || '/parse';
  const socket = env.FG_SOCKET || null;
  const host = socket ? undefined : env.FG_HOST || '127.0.0.1';
  const port = Number(env.FG_PORT || settings.url.port || 1337);
  const redis = redisUrl(env);
  const logger = new FileLogger({
    folder: env.FG_LOGS_FOLDER || null,
    name: env.FG_LOG_NAME || undefined,
    level: env.FG_LOG_LEVEL || 'info',
    maxBytes: env.FG_LOG_MAX_BYTES ? Number(env.FG_LOG_MAX_BYTES) : undefined,
  });

  return {
    appId: settings.applicationId,
    // One public key under each name the SDKs send it by; every copy of the game carries
    // it, so it protects nothing: the rules rest on sessions, ACLs and the cloud code.
    restAPIKey: settings.restApiKey,
    javascriptKey: settings.restApiKey,
    clientKey: settings.restApiKey,
    masterKey: readSecret('FG_MASTER_KEY_FILE', env),
    maintenanceKey: readSecret('FG_MAINTENANCE_KEY_FILE', env),
    masterKeyIps: ['127.0.0.1', '::1'],
    maintenanceKeyIps: ['127.0.0.1', '::1'],
    readOnlyMasterKeyIps: ['127.0.0.1', '::1'],
    ...database(env),
    mountPath,
    host,
    // parse-server passes `port` and `host` to listen(), which takes a socket's path there.
    port: socket || port,
    // The instance's own address, for its start-up check and Cloud Code (which reaches the
    // server in-process: directAccess). On a socket there is no address to check over HTTP.
    serverURL: socket ? `http://localhost${mountPath}` : `http://127.0.0.1:${port}${mountPath}`,
    verifyServerUrl: !socket,
    cloud,
    schema,

    // Only the routes the game uses; everything else needs the master key.
    routeAllowList: [
      'health', 'login', 'logout', 'users', 'users/me',
      'classes/Score', 'classes/Score/[A-Za-z0-9]+', 'classes/Shares', 'functions/deleteAccount',
    ],
    allowOrigin: allowedOrigins(env.FG_ALLOW_ORIGIN),
    rateLimit: rateLimits(redis, rateFactor(env.FG_RATE_LIMIT_FACTOR)),
    ...cacheAdapter(redis, logger),
    // On a socket the one hop before the instance is the balancer.
    trustProxy: socket ? 1 : trustProxy(env.FG_TRUST_PROXY),
    maxLimit: 100,
    maxUploadSize: `${MAX_BODY_BYTES}b`,
    allowClientClassCreation: false,
    allowCustomObjectId: false,
    enableAnonymousUsers: false,
    enforcePrivateUsers: true,
    enableInsecureAuthAdapters: false,
    // A refusal says why (the route is not open, the class is read-only, ...): the reasons
    // hold no secret, and a client's developer needs them.
    enableSanitizedErrorResponse: false,
    mountGraphQL: false,
    directAccess: true,
    expireInactiveSessions: true,
    sessionLength: 365 * 24 * 3600,

    // Options whose defaults change in later releases, set to the coming behaviour.
    enableProductPurchaseLegacyApi: false,
    allowAggregationForReadOnlyMasterKey: false,
    protectedFieldsOwnerExempt: false,
    protectedFieldsTriggerExempt: true,
    protectedFieldsSaveResponseExempt: false,
    fileUpload: {
      enableForPublic: false,
      enableForAnonymousUser: false,
      enableForAuthenticatedUser: false,
      allowedFileUrlDomains: [],
    },
    pages: { encodePageParamHeaders: true },
    installation: { duplicateDeviceTokenActionEnforceAuth: true },
    requestComplexity: {
      allowRegex: false,
      includeDepth: 10,
      includeCount: 100,
      subqueryDepth: 10,
      queryDepth: 10,
      graphQLDepth: 20,
      graphQLFields: 200,
      batchRequestLimit: 100,
    },

    loggerAdapter: logger,
    // A refused write is the client's mistake, and a trigger that passes is routine: keep
    // both out of the error and info logs, which every upload would otherwise fill.
    // A trigger's refusal is the gate's one line; parse-server's own report would hold the
    // whole object sent.
    logLevels: {
      triggerBeforeSuccess: 'silent', triggerAfter: 'silent', triggerBeforeError: 'silent',
      cloudFunctionSuccess: 'silent', cloudFunctionError: 'silent', signupUsernameTaken: 'silent',
    },
    logLevel: env.FG_LOG_LEVEL || 'info',
    verbose: false,
  };
}

module.exports = { buildOptions, readSettings, redisUrl, MAX_BODY_BYTES };
