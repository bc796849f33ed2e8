// The checks behind the cloud code, as plain functions: each answers the problem as a
// sentence for the client, or null when the value is acceptable.
'use strict';

const { nameProblem } = require('./names');

// Each progress field: whole or not, and its closed lower and upper bounds (levelprogress
// stays below its upper bound).
const PROGRESS = {
  totalcredits: { whole: true, min: 0, max: 1e15 },
  level: { whole: true, min: 1, max: 1e6 },
  levelprogress: { whole: false, min: 0, max: 1, belowMax: true },
  progressive: { whole: false, min: 0, max: 1e12 },
};
const PROGRESS_FIELDS = Object.keys(PROGRESS);

function progressProblem(field, value) {
  const { whole, min, max, belowMax } = PROGRESS[field];
  const inRange = typeof value === 'number' && Number.isFinite(value) &&
    value >= min && (belowMax ? value < max : value <= max) && (!whole || Number.isInteger(value));
  if (inRange) return null;
  const kind = whole ? 'a whole number' : 'a number';
  return `${field} must be ${kind} from ${min} to ${belowMax ? 'below ' : ''}${max}`;
}

// get(field) and dirty(field) read the object being saved; a new object needs all four.
function checkProgress(get, dirty, isNew) {
  for (const field of PROGRESS_FIELDS) {
    if (!isNew && !dirty(field)) continue;
    const problem = progressProblem(field, get(field));
    if (problem) return problem;
  }
  return null;
}

// A progress upload as the game sends it: one or more progress fields and nothing else,
// each acceptable. Anything else is not one (and is refused or allowed by the other rules).
function isProgressUpload(body) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) return false;
  const fields = Object.keys(body);
  return fields.length > 0 && fields.every((field) => Object.hasOwn(PROGRESS, field) && progressProblem(field, body[field]) === null);
}

const MAX_NAME_CHARACTERS = 32;
// C0 and C1 controls, and the line and paragraph separators.
const CONTROL = /[\p{Cc}\u2028\u2029]/u;

// The name as typed, but for its normalisation to NFC: nothing is trimmed or folded, so a
// name that would need it is refused rather than stored as a look-alike of another (and
// one that looks like a taken name is refused as taken: cloud/names.js).
function checkUsername(name) {
  if (typeof name !== 'string') return 'username must be text';
  // Counted in characters, and cheaply bounded first: a character is at most two UTF-16 units.
  const length = name.length > 2 * MAX_NAME_CHARACTERS ? Infinity : [...name].length;
  if (length < 1 || length > MAX_NAME_CHARACTERS) return `username must be 1 to ${MAX_NAME_CHARACTERS} characters`;
  if (/^\s|\s$/u.test(name)) return 'username must not start or end with white space';
  if (CONTROL.test(name)) return 'username must not hold control characters';
  return nameProblem(name);
}

const MAX_LIMIT = 100;
const ID_FORM = /^[A-Za-z0-9]{1,32}$/;

const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const hasOnly = (object, keys) => Object.keys(object).every((k) => keys.includes(k));

// The where clauses the game sends.
function knownWhere(where) {
  if (!isPlainObject(where)) return false;
  const keys = Object.keys(where);
  if (keys.length !== 1) return false;
  const [key] = keys;
  const value = where[key];
  if (key === 'totalcredits') {
    return isPlainObject(value) && hasOnly(value, ['$gte']) && Number.isFinite(value.$gte);
  }
  if (key === 'userId' || key === 'objectId') return typeof value === 'string' && ID_FORM.test(value);
  return false;
}

// `asked` is the query as Parse.Query#toJSON gives it.
function checkScoreQuery(asked, count) {
  if (count) return 'Score queries cannot count';
  const extra = Object.keys(asked).filter((k) => k !== 'where' && k !== 'limit');
  if (extra.length) return `Score queries take no ${extra.join(', ')}`;
  if (asked.limit !== undefined && !(Number.isInteger(asked.limit) && asked.limit >= 0 && asked.limit <= MAX_LIMIT)) {
    return `Score queries take a limit from 0 to ${MAX_LIMIT}`;
  }
  if (!knownWhere(asked.where)) {
    return 'Score queries are the leaderboard ({"totalcredits":{"$gte":0}}), one userId or one objectId';
  }
  return null;
}

module.exports = { checkProgress, checkUsername, checkScoreQuery, isProgressUpload, PROGRESS };
