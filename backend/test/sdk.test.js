// The official Parse JavaScript SDK (npm `parse`) as a third-party client, set up as its
// documentation says: Parse.initialize(applicationId, javascriptKey) and Parse.serverURL.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');

const Parse = require('parse/node');

const { settings, runId, startStack } = require('./helpers');

let env;

before(async () => {
  env = await startStack();
  Parse.initialize(settings.applicationId, settings.restApiKey);
  Parse.serverURL = env.base;
  // One user at a time in this process, as in a single-player script.
  Parse.User.enableUnsafeCurrentUser();
});

after(async () => {
  if (env) await env.stop();
});

const progress = { progressive: 1.5, totalcredits: 2500, levelprogress: 0.5, level: 2 };

async function refusedWith(code, promise) {
  await assert.rejects(promise, (error) => {
    assert.equal(error.code, code, error.message);
    return true;
  });
}

test('sign-up, Score, leaderboard, log-in, refusals, log-out and account deletion through the SDK', async () => {
  const name = `sdk-${runId}`;
  const user = await Parse.User.signUp(name, 'sdk-secret');
  const token = user.getSessionToken();
  assert.match(token, /^r:/);

  const score = new Parse.Object('Score');
  await score.save({ ...progress, username: name, userId: user.id });
  await score.save({ totalcredits: 9_000_000_000 });

  const board = await new Parse.Query('Score').greaterThanOrEqualTo('totalcredits', 0).limit(100).find();
  assert.equal(board[0].id, score.id, 'the highest credits rank first');
  assert.equal(board[0].get('username'), name);
  const mine = await new Parse.Query('Score').equalTo('userId', user.id).find();
  assert.deepEqual(mine.map((s) => s.get('totalcredits')), [9_000_000_000]);
  const byId = await new Parse.Query('Score').get(score.id);
  assert.equal(byId.get('level'), 2);

  await refusedWith(102, new Parse.Query('Score').descending('level').find());
  await refusedWith(102, new Parse.Query('Score').containedIn('userId', ['a', 'b']).find());
  await refusedWith(142, score.save({ totalcredits: -5 }));
  await refusedWith(142, Parse.User.signUp(` ${name}`, 'x'));
  await refusedWith(119, new Parse.Query(Parse.User).find());

  await Parse.User.logOut();
  await refusedWith(209, Parse.User.become(token));
  const rival = await Parse.User.signUp(`sdk-rival-${runId}`, 'pw');
  await refusedWith(101, byId.save({ totalcredits: 0 }));
  await Parse.User.logOut();
  assert.equal(rival.id.length, 10);

  const again = await Parse.User.logIn(name, 'sdk-secret');
  assert.equal(again.id, user.id);
  await refusedWith(101, Parse.User.logIn(name, 'wrong'));
  const answer = await Parse.Cloud.run('deleteAccount');
  assert.deepEqual(answer, { deleted: true });
  await refusedWith(209, new Parse.Query('Score').equalTo('userId', user.id).find());
  await Parse.User.logOut().catch(() => {});
  assert.deepEqual(await new Parse.Query('Score').equalTo('userId', user.id).find(), []);
  await refusedWith(101, Parse.User.logIn(name, 'sdk-secret'));
});
