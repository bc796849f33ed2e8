// One member of the etcd cluster that holds Patroni's leader lock and configuration: the
// members are named in advance (static bootstrap), each on its own host, speaking to its
// peers on 2380 and to clients on 2379, as the `etcd` account.
'use strict';

const path = require('node:path');

const { LogFile } = require('../lib/log_file');
const { launch, halter, probe, account, ownedFolder } = require('./process');

const ETCD_BIN = '/usr/bin/etcd';
const ETCDCTL_BIN = '/usr/bin/etcdctl';
const CLIENT_PORT = 2379;
const PEER_PORT = 2380;

class EtcdMember {
  // members: [{ name, address }] of the whole cluster, this one among them.
  constructor(network, { name, dataDir, logsDir, members, token }) {
    this.network = network;
    this.name = name;
    this.address = network.host(name).address;
    this.dataDir = path.join(dataDir, 'etcd');
    this.logsDir = logsDir;
    this.members = members;
    this.token = token;
    this.user = account('etcd');
  }

  get clientUrl() { return `http://${this.address}:${CLIENT_PORT}`; }

  args() {
    const peer = `http://${this.address}:${PEER_PORT}`;
    return [
      '--name', this.name, '--data-dir', this.dataDir,
      '--listen-peer-urls', peer, '--initial-advertise-peer-urls', peer,
      '--listen-client-urls', `${this.clientUrl},http://127.0.0.1:${CLIENT_PORT}`,
      '--advertise-client-urls', this.clientUrl,
      '--initial-cluster', this.members.map((m) => `${m.name}=http://${m.address}:${PEER_PORT}`).join(','),
      '--initial-cluster-token', this.token, '--initial-cluster-state', 'new',
      '--logger', 'zap', '--log-level', 'warn',
    ];
  }

  healthy() {
    return probe(this.network, this.name, ETCDCTL_BIN,
      ['--endpoints', `127.0.0.1:${CLIENT_PORT}`, '--command-timeout', '1s', 'endpoint', 'health'])
      .then((r) => r.ok);
  }

  // Whether this member is the Raft leader now.
  async isLeader() {
    const r = await probe(this.network, this.name, ETCDCTL_BIN,
      ['--endpoints', `127.0.0.1:${CLIENT_PORT}`, '--command-timeout', '1s', 'endpoint', 'status', '-w', 'json']);
    try {
      const [{ Status: status }] = JSON.parse(r.out);
      return status.leader === status.header.member_id;
    } catch {
      return false;
    }
  }

  // Resolves once the process runs; the member is healthy only when a quorum is up, so
  // wait for that with `healthy()` after all members have started.
  async start() {
    ownedFolder(this.dataDir, this.user);
    if (!this.log) this.log = new LogFile(path.join(this.logsDir, `etcd-${this.name}.log`));
    return launch(this.network, this.name, ETCD_BIN, this.args(), {
      user: this.user, log: this.log, ready: async () => true, what: 'etcd',
    });
  }
}

EtcdMember.stop = halter('SIGTERM', 10000);

module.exports = { EtcdMember, CLIENT_PORT };
