// Keeps one child process running: started by `launch`, started again whenever it stops on
// its own, after a delay that doubles with each quick failure (from `minDelay` up to
// `maxDelay`) and falls back once a run has lasted `stableMs`.
'use strict';

class Supervised {
  // launch() resolves with a started child that has an `exited` promise; halt(child)
  // stops it and resolves when it has gone; say(line) reports what happens.
  constructor(name, { launch, halt, say = () => {}, minDelay = 200, maxDelay = 8000, stableMs = 30000 }) {
    Object.assign(this, { name, launch, halt, say, minDelay, maxDelay, stableMs });
    this.child = null;
    this.stopping = false;
    this.timer = null;
    this.failures = 0;
    this.restarts = 0;
  }

  async start() {
    this.stopping = false;
    this.watch(await this.launch());
    return this;
  }

  watch(child) {
    this.child = child;
    const since = Date.now();
    child.exited.then(({ code, signal }) => {
      if (this.stopping || this.child !== child) return;
      this.child = null;
      if (Date.now() - since >= this.stableMs) this.failures = 0;
      this.say(`${this.name} stopped (${signal || `exit ${code}`})`);
      this.schedule();
    });
  }

  schedule() {
    const delay = Math.min(this.maxDelay, this.minDelay * 2 ** this.failures);
    this.failures++;
    this.timer = setTimeout(async () => {
      this.timer = null;
      if (this.stopping) return;
      try {
        const child = await this.launch();
        if (this.stopping) {
          await this.halt(child);
          return;
        }
        this.restarts++;
        this.say(`${this.name} restarted`);
        this.watch(child);
      } catch (error) {
        this.say(`${this.name} did not start: ${error.message}; next try in ${Math.min(this.maxDelay, this.minDelay * 2 ** this.failures)} ms`);
        if (!this.stopping) this.schedule();
      }
    }, delay);
  }

  async stop() {
    this.stopping = true;
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    if (this.child) await this.halt(this.child);
    this.child = null;
  }
}

module.exports = { Supervised };
