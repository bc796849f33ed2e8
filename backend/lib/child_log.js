// A child process's console output, line by line and redacted, into a rotated log file.
'use strict';

const readline = require('node:readline');

const { redact } = require('./redact');

function logOutput(child, logFile) {
  for (const stream of [child.stdout, child.stderr]) {
    if (!stream) continue;
    readline.createInterface({ input: stream, crlfDelay: Infinity })
      .on('line', (line) => logFile.write(`${redact(line)}\n`));
  }
}

module.exports = { logOutput };
