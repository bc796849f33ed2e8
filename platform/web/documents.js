// The documents folder of the browser build, run before the game's module starts.
// IndexedDB (IDBFS) is the store, but it takes its time and a tab closed meanwhile loses
// what it had not stored yet. So each save is first kept in the page's localStorage,
// which takes it at once and outlives the tab; the copy goes when an IndexedDB copy that
// holds the save has finished, and a copy that a closed tab left behind is put back over
// the folder at the next start.


(function () {
  const documents = '/documents';
  Module.documentsFolder = documents;
  const prefix = 'fennigold/documents/';
  let saves = 0; // numbers the copies of this run
  const kept = new Map(); // the document's name, the number of its copy in localStorage

  // null where the page may not use it (storage turned off for the site, say).
  function storage() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;
    }
  }

  // Keeps the text of a save before it replaces the document: '' once kept, otherwise why
  // the browser refused.
  Module.keepDocument = function (name, text) {
    try {
      const store = storage();
      if (!store) return 'the page may not store anything';
      store.setItem(prefix + name, JSON.stringify({ time: Date.now(), text }));
    } catch (error) {
      return error.name || String(error);
    }
    kept.set(name, ++saves);
    return '';
  };

  function forgetCopies(upTo) {
    kept.forEach((number, name) => {
      if (number > upTo) return;
      storage().removeItem(prefix + name);
      kept.delete(name);
    });
  }

  // One IndexedDB copy at a time, with another at the end when saves came meanwhile. A copy
  // that fails leaves the saves in localStorage, to be put back at the next start.
  let syncing = false;
  let again = false;
  let waiting = [];
  function copyToIndexedDB() {
    syncing = true;
    const upTo = saves;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('documents: ' + error);
      else forgetCopies(upTo);
      if (again) {
        again = false;
        copyToIndexedDB();
        return;
      }
      const done = waiting;
      waiting = [];
      done.forEach((resolve) => resolve());
    });
  }
  Module.persistDocuments = function () {
    if (syncing) again = true;
    else copyToIndexedDB();
  };
  // Resolves once every save so far is in IndexedDB.
  Module.documentsStored = function () {
    return syncing ? new Promise((resolve) => waiting.push(resolve)) : Promise.resolve();
  };

  function changedAt(path) {
    try {
      return +FS.stat(path).mtime;
    } catch (error) {
      return -Infinity;
    }
  }

  // The copies that no finished IndexedDB copy holds, over the documents they are newer than.
  function putBackCopies() {
    const store = storage();
    if (!store) return;
    const names = [];
    for (let i = 0; i < store.length; i++) {
      const key = store.key(i);
      if (key.startsWith(prefix)) names.push(key.slice(prefix.length));
    }
    for (const name of names) {
      let copy = null;
      try {
        copy = JSON.parse(store.getItem(prefix + name));
      } catch (error) {
        // not one of ours: dropped below
      }
      const path = documents + '/' + name;
      const usable = copy && typeof copy.text === 'string' && typeof copy.time === 'number' && /^[^/.][^/]*$/.test(name);
      if (usable && changedAt(path) <= copy.time) {
        FS.writeFile(path, copy.text);
        kept.set(name, ++saves);
      } else {
        store.removeItem(prefix + name);
      }
    }
    if (kept.size) Module.persistDocuments();
  }

  // The database is opened while the module's code compiles (preInit), to be read once
  // the module's memory, which the files are written into, exists (preRun).
  Module.preInit = Module.preInit || [];
  Module.preInit.push(() => IDBFS.getDB(documents, () => {}));
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(documents);
    FS.mount(IDBFS, {}, documents);
    addRunDependency('documents');
    FS.syncfs(true, (error) => {
      if (error) console.error('documents: ' + error);
      putBackCopies();
      removeRunDependency('documents');
    });
  });
})();
