// Makes a text fit for a log: one line, bounded, without passwords, password hashes or
// session tokens.
'use strict';

const MAX_LINE = 600;

const SECRETS = [
  // Session tokens as parse-server makes them, and any other long run of hex.
  [/r:[0-9a-f]{16,}/gi, 'r:***'],
  [/\b[0-9a-f]{32,}\b/gi, '***'],
  // bcrypt hashes.
  [/\$2[abxy]?\$\d{2}\$[./A-Za-z0-9]{20,}/g, '$2***'],
  // A password in JSON, in a query string or in a header.
  [/("?(?:password|_hashed_password|sessionToken|X-Parse-Session-Token|X-Parse-Master-Key)"?\s*[:=]\s*)("(?:[^"\\]|\\.)*"|[^\s,&}]+)/gi, '$1***'],
];

function redact(text, maxLine = MAX_LINE) {
  let line = String(text);
  if (line.length > 4 * maxLine) line = line.slice(0, 4 * maxLine);
  for (const [pattern, replacement] of SECRETS) line = line.replace(pattern, replacement);
  // eslint-disable-next-line no-control-regex
  line = line.replace(/[\u0000-\u001f\u007f-\u009f\u2028\u2029]+/g, ' ').trim();
  return line.length > maxLine ? `${line.slice(0, maxLine)}... (${text.length} characters)` : line;
}

module.exports = { redact };
