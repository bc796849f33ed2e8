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
//   FG_LOGS_FOLDER              parse-server's log files (unset: console only)
//   FG_TRUST_PROXY              addresses whose X-Forwarded-For is believed (default loopback)
//   FG_RATE_LIMIT_REDIS_URL     a Redis shared by all instances for the rate limits (optional)
//   FG_KEEP_ALIVE_TIMEOUT_MS    idle keep-alive connections (default 65000; server.js)
//   FG_ALLOW_ORIGIN             the web pages whose scripts may call (comma-separated origins;
//                               default http://127.0.0.1:8080, where scripts/web serves the game)
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const schema = require('./schema');
const cloud = require('../cloud/main');

const KEY_FORM = /^[A-Za-z0-9]{16,64}$/;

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
  const { PostgresStorageAdapter } = require('parse-server/lib/Adapters/Storage/Postgres/PostgresStorageAdapter');
  return {
    databaseAdapter: new PostgresStorageAdapter({ uri: uri.toString(), databaseOptions: connection }),
    // With its own database adapter parse-server wants its files adapter named too; the
    // game stores no files (uploads are off), so one that refuses everything.
    filesAdapter: noFiles,
  };
}

const refuse = () => Promise.reject(new Error('this backend stores no files'));
const noFiles = { createFile: refuse, deleteFile: refuse, getFileData: refuse, getFileLocation: () => '' };

function trustProxy(value) {
  if (value === undefined || value === '') return 'loopback';
  if (value === 'false') return false;
  return value.split(',').map((s) => s.trim()).filter(Boolean);
}

function rateLimits(env) {
  const minute = 60 * 1000;
  const redisUrl = env.FG_RATE_LIMIT_REDIS_URL || undefined;
  // Counted per client address, which behind a load balancer comes from X-Forwarded-For
  // (see FG_TRUST_PROXY); requests straight from loopback are not counted.
  return [
    { requestPath: '/login', requestTimeWindow: minute, requestCount: 20 },
    { requestPath: '/users', requestMethods: ['POST'], requestTimeWindow: 10 * minute, requestCount: 10 },
    { requestPath: '/classes/Shares', requestMethods: ['POST'], requestTimeWindow: minute, requestCount: 30 },
  ].map((limit) => ({
    ...limit,
    errorResponseMessage: 'Too many requests.',
    ...(redisUrl ? { redisUrl } : {}),
  }));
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
  const host = env.FG_HOST || '127.0.0.1';
  const port = Number(env.FG_PORT || settings.url.port || 1337);

  return {
    appId: settings.applicationId,
    restAPIKey: settings.restApiKey,
    masterKey: readSecret('FG_MASTER_KEY_FILE', env),
    maintenanceKey: readSecret('FG_MAINTENANCE_KEY_FILE', env),
    masterKeyIps: ['127.0.0.1', '::1'],
    maintenanceKeyIps: ['127.0.0.1', '::1'],
    readOnlyMasterKeyIps: ['127.0.0.1', '::1'],
    ...database(env),
    mountPath,
    host,
    port,
    // The instance's own address, for its start-up check and Cloud Code.
    serverURL: `http://127.0.0.1:${port}${mountPath}`,
    cloud,
    schema,

    // Only the routes the game uses; everything else needs the master key.
    routeAllowList: [
      'health', 'login', 'logout', 'users', 'users/me',
      'classes/Score', 'classes/Score/[A-Za-z0-9]+', 'classes/Shares',
    ],
    allowOrigin: allowedOrigins(env.FG_ALLOW_ORIGIN),
    rateLimit: rateLimits(env),
    trustProxy: trustProxy(env.FG_TRUST_PROXY),
    maxLimit: 100,
    maxUploadSize: '1mb',
    allowClientClassCreation: false,
    allowCustomObjectId: false,
    enableAnonymousUsers: false,
    enforcePrivateUsers: true,
    enableInsecureAuthAdapters: false,
    enableSanitizedErrorResponse: true,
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

    logsFolder: env.FG_LOGS_FOLDER || null,
    // A refused write is the client's mistake, and a trigger that passes is routine: keep
    // both out of the error and info logs, which every upload would otherwise fill.
    logLevels: { triggerBeforeSuccess: 'silent', triggerAfter: 'silent', triggerBeforeError: 'info' },
    logLevel: env.FG_LOG_LEVEL || 'info',
    verbose: false,
  };
}

module.exports = { buildOptions, readSettings };
