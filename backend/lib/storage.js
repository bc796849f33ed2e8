// parse-server's PostgreSQL adapter with what the database itself must hold for this game:
//
// - the name keys (cloud/names.js) in a table of their own, one row per account, unique,
//   written in the same transaction as the account: two sign-ups with names nobody can
//   tell apart cannot both commit, however they interleave;
// - a foreign key from each Score to its account, which goes with it: once an account is
//   deleted no Score can be made for it, even by a request that passed its session
//   check a moment before.
'use strict';

// parse-server's own Parse SDK, whose errors it answers as Parse errors.
const Parse = require(require.resolve('parse/node', { paths: [require.resolve('parse-server')] })).Parse;
const { PostgresStorageAdapter } = require('parse-server/lib/Adapters/Storage/Postgres/PostgresStorageAdapter');

const { nameKey } = require('../cloud/names');

const UNIQUE_VIOLATION = '23505';
const FOREIGN_KEY_VIOLATION = '23503';
const NAME_KEYS = 'UsernameKey';
const SCORE_ACCOUNT = 'Score_userId_account';
// Any number fixed for this backend: instances starting together make the tables once.
const SETUP_LOCK = 4242001;

class StorageAdapter extends PostgresStorageAdapter {
  async createObject(className, schema, object, transactionalSession) {
    if (className === '_User' && typeof object.username === 'string' && !transactionalSession) {
      return this.createAccount(schema, object);
    }
    try {
      return await super.createObject(className, schema, object, transactionalSession);
    } catch (error) {
      if (className === 'Score' && error && error.code === FOREIGN_KEY_VIOLATION) {
        throw new Parse.Error(Parse.Error.INVALID_SESSION_TOKEN, 'the account no longer exists');
      }
      throw error;
    }
  }

  async createAccount(schema, object) {
    try {
      return await this._client.tx(async (t) => {
        const created = await super.createObject('_User', schema, object, { t, batch: [] });
        await t.none(`INSERT INTO "${NAME_KEYS}" (key, "userId") VALUES ($1, $2)`, [nameKey(object.username), object.objectId]);
        return created;
      });
    } catch (error) {
      if (error && error.code === UNIQUE_VIOLATION && error.constraint === `${NAME_KEYS}_pkey`) {
        throw new Parse.Error(Parse.Error.USERNAME_TAKEN, 'Account already exists for this username.');
      }
      throw error;
    }
  }

  // Made at start, once the classes exist; accounts made before keys existed get theirs
  // (of names that already look alike, the oldest keeps the key, and none is removed).
  async ensureAccountConstraints() {
    await this._client.tx(async (t) => {
      await t.any('SELECT pg_advisory_xact_lock($1)', [SETUP_LOCK]);
      await t.none(`CREATE TABLE IF NOT EXISTS "${NAME_KEYS}" (key text PRIMARY KEY, ` +
        '"userId" varchar(120) NOT NULL UNIQUE REFERENCES "_User"("objectId") ON DELETE CASCADE)');
      const fk = await t.oneOrNone('SELECT 1 FROM pg_constraint WHERE conname = $1', [SCORE_ACCOUNT]);
      if (!fk) {
        // NOT VALID: rows already there are left as they are; every new or moved one is checked.
        await t.none(`ALTER TABLE "Score" ADD CONSTRAINT "${SCORE_ACCOUNT}" FOREIGN KEY ("userId") ` +
          'REFERENCES "_User"("objectId") ON DELETE CASCADE NOT VALID');
      }
      const missing = await t.any(`SELECT "objectId", username FROM "_User" u WHERE username IS NOT NULL AND NOT EXISTS ` +
        `(SELECT 1 FROM "${NAME_KEYS}" k WHERE k."userId" = u."objectId") ORDER BY "createdAt"`);
      for (const { objectId, username } of missing) {
        await t.none(`INSERT INTO "${NAME_KEYS}" (key, "userId") VALUES ($1, $2) ON CONFLICT DO NOTHING`,
          [nameKey(username), objectId]);
      }
    });
  }
}

module.exports = { StorageAdapter };
