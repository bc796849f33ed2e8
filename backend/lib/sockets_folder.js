// The folder of the instances' sockets: DATA/instances, or, where a socket's path there
// would be too long to be an address, a folder of this user's own in the system's temporary
// folder, named after the data directory (so a supervisor started again on the same data
// finds the same one).
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// The longest socket path HAProxy takes (the kernel's sun_path would take 107 bytes).
const MAX_SOCKET_PATH = 97;

const socketPath = (folder, instance) => path.join(folder, `${instance}.sock`);
const fits = (folder, instances) => Buffer.byteLength(socketPath(folder, Math.max(0, instances - 1))) <= MAX_SOCKET_PATH;

function socketsFolder(dataDir, instances) {
  const inside = path.join(dataDir, 'instances');
  if (fits(inside, instances)) return inside;
  const id = crypto.createHash('sha256').update(path.resolve(dataDir)).digest('hex').slice(0, 16);
  const outside = path.join(os.tmpdir(), `fennigold-${process.getuid()}-${id}`);
  if (!fits(outside, instances)) throw new Error(`no folder for the instances' sockets has a path short enough (${outside})`);
  return outside;
}

// Made mode 0700 and refused unless it is a folder of this user's own: in a shared
// temporary folder another user could have made it first, to read or swap the sockets.
function ownPrivateFolder(dir) {
  fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  const made = fs.lstatSync(dir);
  if (!made.isDirectory() || made.uid !== process.getuid()) throw new Error(`${dir} is not a folder of this user's own`);
  fs.chmodSync(dir, 0o700);
}

module.exports = { socketsFolder, socketPath, ownPrivateFolder };
