// Starts cluster/client_agent.js on the cluster's client host and calls it.
'use strict';

const path = require('node:path');

const { LogFile } = require('../lib/log_file');
const { logOutput } = require('../lib/child_log');

const AGENT = path.join(__dirname, 'client_agent.js');

class ClusterClient {
  constructor(stack, settingsFile) {
    this.stack = stack;
    this.settingsFile = settingsFile;
    this.pending = new Map();
    this.next = 0;
  }

  start() {
    const host = this.stack.network.host('client');
    const addresses = [host.address, ...(host.extra || [])];
    this.child = this.stack.network.spawn('client', process.execPath,
      [AGENT, this.stack.balancer.url, this.settingsFile, addresses.join(',')], { stdio: ['ignore', 'pipe', 'pipe', 'ipc'] });
    logOutput(this.child, new LogFile(path.join(this.stack.logsDir, 'client.log')));
    return new Promise((resolve, reject) => {
      this.child.once('exit', (code) => reject(new Error(`the client agent stopped (${code})`)));
      this.child.on('message', (message) => {
        if (message.ready) return resolve(this);
        const call = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) call.reject(new Error(message.error));
        else call.resolve(message.result);
      });
    });
  }

  call(op, args = {}) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.child.send({ id, op, ...args });
    });
  }

  stop() {
    if (this.child && this.child.connected) this.child.disconnect();
  }
}

module.exports = { ClusterClient };
