// The classes this backend serves, fixed at start (clients may add neither classes nor
// fields), with their class-level permissions.
'use strict';

const progress = { type: 'Number', defaultValue: 0 };
const masterOnly = {};
const everyone = { '*': true };
const withSession = { requiresAuthentication: true };

const definitions = [
  {
    // Accounts are created by sign-up and reached by log-in; nobody lists them.
    className: '_User',
    classLevelPermissions: {
      find: masterOnly, count: masterOnly, get: withSession,
      create: everyone, update: withSession, delete: withSession, addField: masterOnly,
    },
  },
  {
    // One per account (a unique index on userId, made at start), readable by everyone for
    // the leaderboard, written only by its owner (cloud/main.js sets the owner and ACL).
    className: 'Score',
    fields: {
      progressive: progress,
      totalcredits: progress,
      levelprogress: progress,
      level: progress,
      username: { type: 'String' },
      userId: { type: 'String' },
    },
    indexes: { totalcredits_1: { totalcredits: 1 } },
    classLevelPermissions: {
      find: everyone, get: everyone, count: masterOnly,
      create: withSession, update: withSession, delete: masterOnly, addField: masterOnly,
    },
  },
  {
    // The address of each published feed post. Any copy of the game may add one, logged
    // in or not; no client can read, change or delete them.
    className: 'Shares',
    fields: { URL: { type: 'String', required: true } },
    classLevelPermissions: {
      find: masterOnly, get: masterOnly, count: masterOnly,
      create: everyone, update: masterOnly, delete: masterOnly, addField: masterOnly,
    },
  },
];

module.exports = {
  definitions,
  strict: true,
  lockSchemas: true,
  deleteExtraFields: false,
  recreateModifiedFields: false,
  // The unique index on Score.userId is made outside parse-server's schema, which knows
  // no unique indexes; keep it across restarts.
  keepUnknownIndexes: true,
};
