// The game's progress upload, PUT /classes/Score/ID with one or more progress fields, is
// nearly every request a running backend answers. parse-server would read the stored
// object again for the Score trigger, check the write once without and once with it, and
// build Parse objects around both; for an upload of this shape the trigger has nothing to
// decide (the values are checked here; the owner fields and the ACL are not in it), so it
// is written here with the same ACL rule in one statement. Runs after parse-server has
// read the body and the keys and resolved the session (the session cache, shared by
// the instances, included); every request of another shape, and one this cannot answer
// with success, goes on to parse-server unchanged.
'use strict';

const triggers = require('parse-server/lib/triggers');

const { isProgressUpload } = require('../cloud/rules');

const UPLOAD = /^\/classes\/Score\/([A-Za-z0-9]+)$/;

// Only a player's own session, with no other option in the request.
function uploadTarget(req) {
  if (req.method !== 'PUT') return null;
  const match = UPLOAD.exec(req.path);
  if (!match) return null;
  const { auth } = req;
  if (!auth || !auth.user || auth.isMaster || auth.isMaintenance || auth.isReadOnly) return null;
  if (Object.keys(req.query || {}).length > 0 || !isProgressUpload(req.body)) return null;
  return match[1];
}

// A trigger after the save, or live queries, would need parse-server's own path.
function onlyOwnTrigger(config) {
  return !triggers.getTrigger('Score', triggers.Types.afterSave, config.applicationId) &&
    !(config.liveQueryController && config.liveQueryController.hasLiveQuery('Score'));
}

function progressUploads() {
  return async (req, res, next) => {
    const objectId = uploadTarget(req);
    if (!objectId || !onlyOwnTrigger(req.config)) {
      next();
      return;
    }
    try {
      // The write ACL parse-server gives a user's request: public, their roles, themselves.
      const acl = ['*', ...(await req.auth.getUserRoles()), req.auth.user.id];
      const updatedAt = new Date().toISOString();
      await req.config.database.update('Score', { objectId }, { ...req.body, updatedAt }, { acl });
      res.status(200).json({ updatedAt });
    } catch (error) {
      // Not the player's Score, or no database: parse-server answers the request itself,
      // with the refusal or the fault it has always given (an upload written twice is
      // the same upload).
      next();
    }
  };
}

module.exports = { progressUploads };
