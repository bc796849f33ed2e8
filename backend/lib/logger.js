// parse-server's logger: one redacted line per entry into DIR/NAME.log (errors also into
// NAME.err), rotated by size. Refused requests are written by the gate, one
// line each, so parse-server's own report of a client's error is left out; a server fault
// keeps its message and the first line of its stack.
'use strict';

const path = require('node:path');

const { LogFile } = require('./log_file');
const { redact } = require('./redact');

const LEVELS = ['error', 'warn', 'info', 'verbose', 'debug', 'silly'];

// parse-server's own reports of a request it refuses for the client's fault; the gate's
// line of that request says the same.
const CLIENT_REFUSAL = new RegExp('^(Parse error: |Route not allowed by routeAllowList|Invalid session token|' +
  'error getting auth for sessionToken|Permission denied|Clients aren.t allowed|This user is not allowed|' +
  "read-only masterKey isn't allowed|master key is required|Invalid object ID|Request using (read-only )?" +
  '(master|maintenance) key rejected)');

function describe(value) {
  if (value instanceof Error) {
    const where = (value.stack || '').split('\n').find((l) => /^\s+at /.test(l));
    return `${value.name}: ${value.message}${where ? ` (${where.trim()})` : ''}`;
  }
  if (value && typeof value === 'object') {
    if (typeof value.message === 'string') return value.code ? `${value.code} ${value.message}` : value.message;
    return '';
  }
  return value === undefined ? '' : String(value);
}

class FileLogger {
  constructor({ folder, name = 'parse-server', level = 'info', maxBytes, keep }) {
    this.level = LEVELS.indexOf(level);
    this.out = folder ? new LogFile(path.join(folder, `${name}.log`), { maxBytes, keep }) : null;
    this.err = folder ? new LogFile(path.join(folder, `${name}.err`), { maxBytes, keep }) : null;
  }

  // Called as log(level, message, ...details) by parse-server's logger controller.
  log(level, message, ...details) {
    const rank = LEVELS.indexOf(level);
    if (rank < 0 || rank > this.level) return;
    const text = typeof message === 'function' ? message() : message;
    if (typeof text === 'string' && CLIENT_REFUSAL.test(text)) return;
    const parts = [describe(text), ...details.map(describe)].filter(Boolean);
    this.line(level, parts.join(' '));
  }

  line(level, text) {
    const line = `${new Date().toISOString()} ${level} ${redact(text)}\n`;
    if (!this.out) {
      (level === 'error' ? process.stderr : process.stdout).write(line);
      return;
    }
    this.out.write(line);
    if (level === 'error') this.err.write(line);
  }

  // parse-server's /logs route (master key only); this logger keeps no index to query.
  query(options, callback = () => {}) {
    callback([]);
    return Promise.resolve([]);
  }
}

module.exports = { FileLogger };
