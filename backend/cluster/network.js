// Hosts of the many-machine backend on one machine: each host is a network namespace with
// its own address on one bridge, so that the services speak over a network they do not
// share with anything else, and one host can be cut off (nftables inside its namespace)
// as a machine whose cable is pulled.
//
// Every name carries a tag chosen per run (FG_CLUSTER_TAG, default random) and the subnet
// is FG_CLUSTER_SUBNET (default 10.226.N.0/24, N random), so that two runs never collide.
// Only the bridge is in this machine's own namespace, and it has no address unless asked
// (`reachable`), so no traffic between the hosts is seen from here.
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');

const IP = '/usr/sbin/ip';
const NFT = '/usr/sbin/nft';
const CUT_TABLE = 'fgcut';
// What the hosts run, from Debian's packages.
const SERVICES = ['/usr/bin/etcd', '/usr/bin/etcdctl', '/usr/bin/patroni', '/usr/lib/postgresql/15/bin/postgres',
  '/usr/bin/redis-server', '/usr/bin/redis-sentinel', '/usr/bin/redis-cli', '/usr/sbin/haproxy', '/usr/bin/curl', '/usr/bin/setpriv'];

function run(cmd, args, { input, allowFail = false } = {}) {
  const r = spawnSync(cmd, args, { encoding: 'utf8', input });
  if (r.error) throw r.error;
  if (r.status !== 0 && !allowFail) {
    throw new Error(`${cmd} ${args.join(' ')} failed (${r.status}): ${(r.stderr || r.stdout || '').trim()}`);
  }
  return r;
}

// Why hosts cannot be made here, or null when they can: namespaces need root (or
// CAP_SYS_ADMIN and CAP_NET_ADMIN), the ip and nft tools and the services' packages.
function unsupportedReason() {
  if (process.platform !== 'linux') return 'network namespaces need Linux';
  if (process.getuid() !== 0) return 'network namespaces need root (run the tests as root, as CI does)';
  for (const tool of [IP, NFT, ...SERVICES]) {
    if (!fs.existsSync(tool)) return `${tool} is missing; run scripts/setup`;
  }
  const probe = `fgprobe-${crypto.randomBytes(3).toString('hex')}`;
  const made = spawnSync(IP, ['netns', 'add', probe], { encoding: 'utf8' });
  if (made.status !== 0) return `cannot create a network namespace: ${(made.stderr || '').trim()}`;
  spawnSync(IP, ['netns', 'del', probe]);
  return null;
}

function pickSubnet() {
  if (process.env.FG_CLUSTER_SUBNET) {
    const m = /^(\d+\.\d+\.\d+)(\.0)?(\/24)?$/.exec(process.env.FG_CLUSTER_SUBNET);
    if (!m) throw new Error('FG_CLUSTER_SUBNET takes a /24 such as 10.226.0.0/24');
    return m[1];
  }
  return `10.226.${crypto.randomInt(1, 255)}`;
}

class Network {
  // reachable: give the bridge an address, so that this machine (the game, a browser)
  // reaches the hosts; the subnet must then be one this machine does not route already.
  constructor({ tag = process.env.FG_CLUSTER_TAG || crypto.randomBytes(2).toString('hex'), reachable = false } = {}) {
    if (!/^[a-z0-9]{1,6}$/.test(tag)) throw new Error('the cluster tag is 1 to 6 lower-case letters and digits');
    this.tag = tag;
    this.prefix = `fg${tag}`;
    this.bridge = `${this.prefix}br`;
    this.subnet = pickSubnet();
    this.cidr = `${this.subnet}.0/24`;
    this.reachable = reachable;
    this.gateway = `${this.subnet}.1`;
    this.hosts = new Map();
    this.next = 10;
  }

  create() {
    if (this.reachable) {
      const routes = run(IP, ['-4', 'route', 'show', 'to', 'match', `${this.subnet}.0/24`]).stdout;
      if (routes.split('\n').some((l) => l && !l.startsWith('default'))) {
        throw new Error(`${this.cidr} is routed on this machine already; choose another with FG_CLUSTER_SUBNET`);
      }
    }
    run(IP, ['link', 'add', this.bridge, 'type', 'bridge']);
    this.made = true;
    if (this.reachable) run(IP, ['addr', 'add', `${this.gateway}/24`, 'dev', this.bridge]);
    run(IP, ['link', 'set', this.bridge, 'up']);
  }

  // A new host: its namespace, a veth pair with one end on the bridge and the other its
  // eth0, an address and loopback.
  addHost(name) {
    if (this.hosts.has(name)) throw new Error(`host ${name} exists`);
    const index = this.hosts.size;
    const host = { name, ns: `${this.prefix}-${name}`, address: `${this.subnet}.${this.next++}` };
    const outer = `${this.prefix}v${index}`;
    const inner = `${this.prefix}i${index}`;
    run(IP, ['netns', 'add', host.ns]);
    this.hosts.set(name, host);
    run(IP, ['link', 'add', outer, 'type', 'veth', 'peer', 'name', inner]);
    run(IP, ['link', 'set', outer, 'master', this.bridge, 'up']);
    run(IP, ['link', 'set', inner, 'netns', host.ns]);
    const inNs = (...args) => run(IP, ['-n', host.ns, ...args]);
    inNs('link', 'set', inner, 'name', 'eth0');
    inNs('addr', 'add', `${host.address}/24`, 'dev', 'eth0');
    inNs('link', 'set', 'lo', 'up');
    inNs('link', 'set', 'eth0', 'up');
    if (this.reachable) inNs('route', 'add', 'default', 'via', this.gateway);
    return host;
  }

  host(name) {
    const host = this.hosts.get(name);
    if (!host) throw new Error(`no host ${name}`);
    return host;
  }

  // The command line that runs `cmd` on the host, as `user` ({ uid, gid }) when given:
  // ip enters the namespace as root, setpriv then drops to the account.
  command(name, cmd, args = [], user = null) {
    const drop = user ? ['/usr/bin/setpriv', `--reuid=${user.uid}`, `--regid=${user.gid}`, '--clear-groups'] : [];
    return { cmd: IP, args: ['netns', 'exec', this.host(name).ns, ...drop, cmd, ...args] };
  }

  spawn(name, cmd, args, options = {}, user = null) {
    const c = this.command(name, cmd, args, user);
    return spawn(c.cmd, c.args, options);
  }

  runIn(name, cmd, args, options = {}) {
    const c = this.command(name, cmd, args);
    return run(c.cmd, c.args, options);
  }

  // Pulls the host's cable: everything but loopback is dropped, both ways, inside the
  // host's own namespace.
  cutOff(name) {
    this.runIn(name, NFT, ['-f', '-'], {
      input: `table inet ${CUT_TABLE} {
  chain input { type filter hook input priority 0; policy drop; iif "lo" accept; }
  chain output { type filter hook output priority 0; policy drop; oif "lo" accept; }
}
`,
    });
  }

  reconnect(name) {
    this.runIn(name, NFT, ['delete', 'table', 'inet', CUT_TABLE]);
  }

  // Removes every namespace and the bridge; whatever still runs in a namespace (a child
  // that outlived its supervisor) is killed first, since a deleted namespace would
  // otherwise keep it alive, unreachable.
  destroy() {
    for (const host of this.hosts.values()) {
      const pids = run(IP, ['netns', 'pids', host.ns], { allowFail: true }).stdout.split('\n').filter(Boolean);
      for (const pid of pids) {
        try { process.kill(Number(pid), 'SIGKILL'); } catch { /* gone already */ }
      }
      run(IP, ['netns', 'del', host.ns], { allowFail: true });
    }
    this.hosts.clear();
    if (this.made) run(IP, ['link', 'del', this.bridge], { allowFail: true });
    this.made = false;
  }
}

module.exports = { Network, unsupportedReason };
