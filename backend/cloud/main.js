// Server rules for the game's classes. Every copy of the game carries the same application
// id and REST key, so the rules rest on the session's user, never on what a client says
// about itself.
'use strict';

const { checkProgress, checkUsername, checkScoreQuery } = require('./rules');
const { orderScoreWrites } = require('../lib/ordered_writes');

const MAX_URL_LENGTH = 2048;

function canonical(value) {
  if (Array.isArray(value)) return value.map(canonical);
  if (value && typeof value === 'object') {
    return Object.fromEntries(Object.keys(value).sort().map((k) => [k, canonical(value[k])]));
  }
  return value;
}

function aclText(object) {
  const acl = object.getACL();
  return JSON.stringify(canonical(acl ? acl.toJSON() : null));
}

module.exports = function cloud(Parse) {
  const forbidden = (message) => new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
  const invalid = (message) => new Parse.Error(Parse.Error.VALIDATION_ERROR, message);
  const refuseWith = (make, problem) => { if (problem) throw make(problem); };

  Parse.Cloud.beforeSave(Parse.User, ({ object }) => {
    if (!object.dirty('username')) return;
    const name = object.get('username');
    refuseWith(invalid, checkUsername(name));
    // Stored in NFC: the composed "é" and "e" with a combining accent are one name.
    if (name.normalize('NFC') !== name) object.set('username', name.normalize('NFC'));
  });

  // A player's upload of progress fields alone passes this unchanged, and is written
  // without it (lib/progress_uploads.js): a rule added here for updates goes there too.
  Parse.Cloud.beforeSave('Score', ({ object, original, user, master, config, headers }) => {
    // Whatever this request writes, it writes only if no newer request has.
    orderScoreWrites(config, headers);
    refuseWith(invalid, checkProgress((field) => object.get(field), (field) => object.dirty(field), !original));
    if (master) return;
    if (!user) throw new Parse.Error(Parse.Error.SESSION_MISSING, 'a session is required');

    if (!original) {
      // The owner is the session's user: a client may repeat it, never name another.
      const owner = { userId: user.id, username: user.getUsername() };
      for (const [field, value] of Object.entries(owner)) {
        const sent = object.get(field);
        if (sent !== undefined && sent !== value) throw forbidden(`${field} must be the session's user`);
        object.set(field, value);
      }
      const acl = new Parse.ACL();
      acl.setPublicReadAccess(true);
      acl.setWriteAccess(user.id, true);
      object.setACL(acl);
      return;
    }

    // Only the owner gets this far (the ACL grants write to it alone); even the owner
    // may not hand the object to another account or open it to others.
    for (const field of ['userId', 'username']) {
      if (object.get(field) !== original.get(field)) throw forbidden(`${field} cannot change`);
    }
    if (aclText(object) !== aclText(original)) throw forbidden('ACL cannot change');
  });

  // Clients may ask only what the game asks: the leaderboard, one player's Score, one Score
  // by id. Every other shape is refused before it reaches the database.
  // The leaderboard asks for no order and shows the rows as a ranking: a query without an
  // order comes back by credits, highest first, ties by objectId so pages are stable.
  Parse.Cloud.beforeFind('Score', ({ query, count, master }) => {
    const asked = query.toJSON();
    if (!master) {
      refuseWith((message) => new Parse.Error(Parse.Error.INVALID_QUERY, message), checkScoreQuery(asked, count));
    }
    if (count) return;
    if (!asked.order) {
      query.descending('totalcredits');
      query.addAscending('objectId');
    }
  });

  Parse.Cloud.beforeSave('Shares', ({ object, original, master }) => {
    if (master) return;
    if (original) throw forbidden('shares cannot change');
    const url = object.get('URL');
    if (typeof url !== 'string' || url.length > MAX_URL_LENGTH || !/^https?:\/\/[^\s]+$/.test(url)) {
      throw invalid('URL must be an http(s) address');
    }
    // Readable with the master key only, whatever the client sent.
    object.setACL(new Parse.ACL());
  });

  // A player removes their own account: its sessions first, from the database and from
  // the session cache every instance reads, then the account, whose Score goes with it
  // (lib/storage.js ties each Score to its account). The cache is cleared once more at
  // the end, for a request that read a session just before it went. Only the session's
  // user, never one named in the request.
  Parse.Cloud.define('deleteAccount', async ({ user, config }) => {
    if (!user) throw new Parse.Error(Parse.Error.INVALID_SESSION_TOKEN, 'a session is required');
    const sessions = await new Parse.Query('_Session').equalTo('user', user).find({ useMasterKey: true });
    const tokens = sessions.map((session) => session.get('sessionToken'));
    const forget = () => Promise.all(tokens.map((token) => config.cacheController.user.del(token)));
    await Parse.Object.destroyAll(sessions, { useMasterKey: true });
    await forget();
    const scores = await new Parse.Query('Score').equalTo('userId', user.id).find({ useMasterKey: true });
    await Parse.Object.destroyAll(scores, { useMasterKey: true });
    await user.destroy({ useMasterKey: true });
    await forget();
    return { deleted: true };
  });
};
