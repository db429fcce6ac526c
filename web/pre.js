// Runs inside the game's module before it starts: the saved data folder and
// the hooks that the page and its tests use.
//
// The data folder lives in IndexedDB through IDBFS, which only persists when
// asked (syncfs), and a write-back takes several trips to IndexedDB. The
// game tells the page after each save it writes, and the page writes the
// folder back shortly after (one write-back for a burst of saves).
//
// A tab that is closed or reloaded does not wait for those trips: a
// write-back started while the page goes away never lands. So when the page
// is hidden or goes away, the files changed since the last completed
// write-back are also copied, synchronously, into localStorage (the
// journal). The next start lays the journal over what IndexedDB gave back,
// writes the result back to IndexedDB and then drops the journal.

/** Mounts the data folder at `folder`, reads the saved files in and calls `ready` once they are there. */
Module.orbiskOpenSaves = function (folder, ready) {
  const journalKey = 'orbisk-journal:' + folder;
  // What IndexedDB is known to hold: path -> modification time (ms).
  let stored = {};
  let timer = null;
  let running = false;
  let again = false;
  let waiters = [];
  // Counts journal writes, so that a write-back knows whether it started
  // after the journal it may drop.
  let journalSerial = 0;

  // Every file and folder inside the data folder: path -> modification time (ms).
  const stamps = function () {
    const found = {};
    const walk = function (dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        found[path] = stat.mtime.getTime();
        if (FS.isDir(stat.mode)) walk(path);
      });
    };
    walk(folder);
    return found;
  };

  const settle = function () {
    if (timer !== null || running) return;
    const done = waiters;
    waiters = [];
    done.forEach(function (resolve) { resolve(); });
  };

  const flush = function () {
    if (timer !== null) { clearTimeout(timer); timer = null; }
    if (running) { again = true; return; }
    running = true;
    // syncfs lists the folder synchronously before its first trip, so this
    // is what the write-back stores (or older: a file changed meanwhile is
    // stored newer, and merely counts as changed once more).
    const taken = stamps();
    const serial = journalSerial;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        console.warn('orbisk: saving to browser storage failed', err);
      } else {
        stored = taken;
        // IndexedDB now holds everything the journal held.
        if (serial === journalSerial) forgetJournal();
      }
      if (again) { again = false; flush(); return; }
      settle();
    });
  };

  const schedule = function () {
    if (timer === null) timer = setTimeout(function () { timer = null; flush(); }, 150);
  };

  const forgetJournal = function () {
    try { localStorage.removeItem(journalKey); } catch (e) { /* no storage: nothing to forget */ }
  };

  // Copies what IndexedDB does not have yet into localStorage, at once.
  const writeJournal = function () {
    const now = stamps();
    const files = {};
    const removed = [];
    let changes = 0;
    Object.keys(now).forEach(function (path) {
      if (stored[path] === now[path] || FS.isDir(FS.stat(path).mode)) return;
      const bytes = FS.readFile(path);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      files[path] = { mtime: now[path], data: btoa(text) };
      changes++;
    });
    Object.keys(stored).forEach(function (path) {
      if (!(path in now)) { removed.push(path); changes++; }
    });
    journalSerial++;
    if (changes === 0) return;
    try {
      localStorage.setItem(journalKey, JSON.stringify({ files: files, removed: removed }));
    } catch (e) {
      console.warn('orbisk: could not keep the latest saves for the next visit', e);
    }
  };

  // Lays a journal left by an earlier visit over the folder.
  const replayJournal = function () {
    let journal = null;
    try { journal = JSON.parse(localStorage.getItem(journalKey) || 'null'); } catch (e) { journal = null; }
    if (!journal || typeof journal !== 'object') return false;
    const files = journal.files || {};
    Object.keys(files).forEach(function (path) {
      const text = atob(files[path].data);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      FS.utime(path, files[path].mtime, files[path].mtime);
    });
    // Deepest first, so that files go before their folders.
    (journal.removed || []).slice().sort().reverse().forEach(function (path) {
      try {
        if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path); else FS.unlink(path);
      } catch (e) {
        // already gone, or a folder that holds newer files
      }
    });
    return true;
  };

  const goingAway = function () {
    writeJournal();
    flush();
  };

  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function (err) {
    if (err) console.warn('orbisk: could not read saved data, starting fresh', err);
    stored = err ? {} : stamps();
    // The journal is newer than IndexedDB: it holds what a closed tab wrote last.
    if (replayJournal()) flush();
    // The game's data folder calls this after every save it writes (and
    // after setting a bad save aside): steady saving still reaches storage
    // every 150 ms.
    Module.orbiskSaveSoon = schedule;
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') goingAway();
    });
    window.addEventListener('pagehide', goingAway);
    ready();
  });

  /** Resolves once every change so far is in browser storage. */
  window.orbiskSaved = function () {
    return new Promise(function (resolve) { waiters.push(resolve); settle(); });
  };
  /** The files of the data folder, as paths inside it ("/TavelCore.dat", "/Cref/money.sav"). */
  window.orbiskFiles = function () {
    const all = stamps();
    return Object.keys(all).filter(function (path) { return !FS.isDir(FS.stat(path).mode); })
      .map(function (path) { return path.substring(folder.length); }).sort();
  };
};

/**
 * The game's state as the headless runner dumps it, plus where the slots are:
 * "screen" (each slot's centre) and "carryScreen" (where a finger carrying a
 * piece must be to hold it over the slot), by slot id, in CSS pixels of the page.
 */
window.orbiskState = function () {
  if (!Module.orbiskApp || !Module._orbisk_state_json) return null;
  const state = JSON.parse(UTF8ToString(Module._orbisk_state_json(Module.orbiskApp)));
  // The game measures from the canvas's corner; the page may place the canvas off its own.
  const rect = Module.canvas.getBoundingClientRect();
  ['screen', 'carryScreen'].forEach(function (key) {
    const points = state && state[key];
    if (!points) return;
    Object.keys(points).forEach(function (id) {
      points[id].x += rect.left;
      points[id].y += rect.top;
    });
  });
  return state;
};
