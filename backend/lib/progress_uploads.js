// The game's progress upload, PUT /classes/Score/ID with one or more progress fields, is
// nearly every request a running backend answers, and parse-server spends most of its time
// on the way to it: some twenty middlewares, a fresh copy of its configuration, the stored
// object read again for the Score trigger, the write checked once without and once with
// it. For an upload of this shape the trigger has nothing to decide (the values are
// checked here; the owner fields and the ACL are not in it), so it is written here, with
// parse-server's own session lookup (the session cache shared by the instances) and its
// own write under the player's ACL, in one statement.
//
// Only the plainest form is taken: the game's own headers and nothing more, no browser
// origin, a small JSON body. Every other request, and every one this cannot answer with
// success (not the player's Score, an ended session, no database), goes on to parse-server
// unchanged, with the body already read (by lib/gate.js).
'use strict';

const Auth = require('parse-server/lib/Auth');
const Config = require('parse-server/lib/Config');
const triggers = require('parse-server/lib/triggers');

const { isProgressUpload } = require('../cloud/rules');
const { receiptOf, updateScore } = require('./ordered_writes');

const MAX_UPLOAD_BYTES = 1024;
// The same letters and digits as the route allow list's.
const ID = /^[A-Za-z0-9]+$/;
const JSON_TYPE = /^application\/json\s*(;\s*charset=utf-8\s*)?$/i;
// The headers of the game's upload; any other Parse header (a master key, a cloud
// context, ...) is parse-server's to read.
const KNOWN_HEADERS = new Set([
  'x-parse-application-id', 'x-parse-rest-api-key', 'x-parse-javascript-key', 'x-parse-client-key',
  'x-parse-session-token', 'x-parse-installation-id', 'x-parse-client-version',
]);

function plainHeaders(headers) {
  if (headers.origin !== undefined || headers.authorization !== undefined) return false;
  if (headers['transfer-encoding'] !== undefined || headers['content-encoding'] !== undefined) return false;
  if (!JSON_TYPE.test(headers['content-type'] || '')) return false;
  const length = Number(headers['content-length']);
  if (!(length > 0 && length <= MAX_UPLOAD_BYTES)) return false;
  return Object.keys(headers).every((name) => !name.startsWith('x-parse-') || KNOWN_HEADERS.has(name));
}

// The key check of parse-server's headers middleware: one of the client keys it is
// configured with.
function keyMatches(config, headers) {
  const sent = {
    clientKey: headers['x-parse-client-key'], javascriptKey: headers['x-parse-javascript-key'],
    restAPIKey: headers['x-parse-rest-api-key'], dotNetKey: headers['x-parse-windows-key'],
  };
  return Object.keys(sent).some((key) => config[key] !== undefined && sent[key] === config[key]);
}

// A rate limit on the route, a trigger after the save or live queries would need
// parse-server's own path.
function needsParseServer(config, route) {
  const limited = (config.rateLimits || []).some((limit) => (limit.path.regexp || limit.path).test(route) &&
    (!Array.isArray(limit.requestMethods) || limit.requestMethods.includes('PUT')));
  return limited || (config.state && config.state !== 'ok') ||
    Boolean(triggers.getTrigger('Score', triggers.Types.afterSave, config.applicationId)) ||
    Boolean(config.liveQueryController && config.liveQueryController.hasLiveQuery('Score'));
}

async function write(req, config, objectId) {
  const auth = await Auth.getAuthForSessionToken({
    config, installationId: req.headers['x-parse-installation-id'], sessionToken: req.headers['x-parse-session-token'],
  });
  if (!auth.user) return null;
  // The write ACL parse-server gives a user's request: public, their roles, themselves.
  const acl = ['*', ...(await auth.getUserRoles()), auth.user.id];
  // Written only when no newer upload has been (lib/ordered_writes.js).
  const receipt = receiptOf(req.headers);
  await updateScore(config.database, { objectId }, req.body, { acl }, receipt);
  return { updatedAt: new Date(receipt).toISOString() };
}

// `appId`, `mountPath` and `serverURL` of the parse-server this stands in front of.
function progressUploads({ appId, mountPath, serverURL }) {
  const prefix = `${mountPath}/classes/Score/`;
  // parse-server builds a config for each request, a copy of its options that nothing here
  // changes; one serves every upload (its database controller keeps no state of a request).
  let shared = null;
  const configOf = () => shared || (shared = Config.get(appId, serverURL) || null);
  return async (req, res, next) => {
    const objectId = req.url.startsWith(prefix) ? req.url.slice(prefix.length) : '';
    if (req.method !== 'PUT' || !ID.test(objectId) || req.headers['x-parse-application-id'] !== appId ||
        !req.headers['x-parse-session-token'] || !plainHeaders(req.headers)) {
      next();
      return;
    }
    const config = configOf();
    if (!config || !keyMatches(config, req.headers) || needsParseServer(config, `/classes/Score/${objectId}`)) {
      next();
      return;
    }
    // The gate in front has read and parsed the body.
    if (!isProgressUpload(req.body)) {
      next();
      return;
    }
    try {
      const answer = await write(req, config, objectId);
      if (answer) {
        const text = JSON.stringify(answer);
        res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
        res.end(text);
        return;
      }
    } catch {
      // parse-server answers below, with the refusal or the fault it has always given
      // (an upload written twice is the same upload).
    }
    next();
  };
}

module.exports = { progressUploads, keyMatches };
