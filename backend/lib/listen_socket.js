// The Unix socket an instance listens on behind the balancer. Its folder decides who can
// reach it (lib/stack.js makes it mode 0700; the packaged units give the balancer's group
// a way in), so the socket itself is open to its owner and group.
'use strict';

const fs = require('node:fs');
const net = require('node:net');

function answers(file) {
  return new Promise((resolve) => {
    const probe = net.connect(file);
    probe.once('connect', () => { probe.destroy(); resolve(true); });
    probe.once('error', () => resolve(false));
  });
}

// Removes the socket an instance that was killed left behind. A socket some process still
// answers on is another instance's, and a file that is no socket is not ours to remove.
async function clearSocket(file) {
  let stat;
  try {
    stat = fs.lstatSync(file);
  } catch {
    return;
  }
  if (!stat.isSocket()) throw new Error(`${file} exists and is not a socket`);
  if (await answers(file)) throw new Error(`${file} is in use by another process`);
  fs.unlinkSync(file);
}

function openToGroup(file) {
  fs.chmodSync(file, 0o660);
}

module.exports = { clearSocket, openToGroup };
