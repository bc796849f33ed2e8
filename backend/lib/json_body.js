// A request's JSON body, read and checked before parse-server sees it: parse-server walks
// a parsed body recursively, so a body nested deeply enough overflows its stack (a 500).
// Here such a body, and one that is not JSON at all, is the client's error.
'use strict';

const zlib = require('node:zlib');

// The game's bodies are two levels deep, an SDK's query some five.
const MAX_DEPTH = 32;

class BodyError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

// How deep arrays and objects nest in `text`, stopping as soon as it passes `limit`.
function nestingDepth(text, limit) {
  let depth = 0;
  let deepest = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i++; // backslash: the next character is escaped
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) {
      inString = true;
    } else if (c === 0x7b || c === 0x5b) {
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c === 0x7d || c === 0x5d) {
      depth--;
    }
  }
  return deepest;
}

function readAll(req, maxBytes) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > maxBytes) {
        req.pause();
        reject(new BodyError(413, `a request body holds at most ${maxBytes} bytes`));
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', () => reject(new BodyError(400, 'the request body could not be read')));
  });
}

const DECODERS = {
  gzip: zlib.gunzipSync, 'x-gzip': zlib.gunzipSync, deflate: zlib.inflateSync, br: zlib.brotliDecompressSync,
};

function decode(buffer, encoding, maxBytes) {
  if (!encoding || encoding === 'identity') return buffer;
  const decoder = DECODERS[encoding];
  if (!decoder) throw new BodyError(415, `content encoding ${encoding} is not accepted`);
  try {
    return decoder(buffer, { maxOutputLength: maxBytes });
  } catch {
    throw new BodyError(400, 'the request body could not be decompressed');
  }
}

// As parse-server's JSON parser takes a body: an object or an array, in UTF-8.
function parseJson(text) {
  if (nestingDepth(text, MAX_DEPTH) > MAX_DEPTH) {
    throw new BodyError(400, `the body nests deeper than ${MAX_DEPTH} levels`);
  }
  if (!/^[\x20\x09\x0a\x0d]*[{[]/.test(text)) throw new BodyError(400, 'the body is not a JSON object');
  try {
    return JSON.parse(text);
  } catch {
    throw new BodyError(400, 'the body is not valid JSON');
  }
}

const hasBody = (req) => req.headers['transfer-encoding'] !== undefined || Number(req.headers['content-length'] || 0) > 0;
const isMultipart = (req) => /^multipart\/form-data/i.test(req.headers['content-type'] || '');

// Reads and parses the body into req.body, as parse-server's own parser would have (which
// then leaves it alone); a request without a body, or with a form, is left to it.
async function readJsonBody(req, maxBytes) {
  if (!hasBody(req) || isMultipart(req)) return;
  const charset = /;\s*charset=["']?([^;"'\s]+)/i.exec(req.headers['content-type'] || '');
  if (charset && !/^utf-?8$/i.test(charset[1])) throw new BodyError(415, `charset ${charset[1]} is not accepted`);
  const raw = await readAll(req, maxBytes);
  const encoding = (req.headers['content-encoding'] || '').trim().toLowerCase();
  req.body = parseJson(decode(raw, encoding, maxBytes).toString('utf8'));
  req._body = true;
}

module.exports = { readJsonBody, nestingDepth, BodyError, MAX_DEPTH };
