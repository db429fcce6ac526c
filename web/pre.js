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
//
// Both are checked before use (storage-check.js, which runs first): a
// damaged entry is set aside as a ".corrupt" file in the data folder, and
// start-up goes on with the rest whatever storage holds.
//
// Names the page, its tests or browser storage share with this file are
// quoted keys: the page's JavaScript is minified by the closure compiler,
// which shortens every name it sees written out.

/** Mounts the data folder at `folder`, reads the saved files in and calls `ready` once they are there. */
Module['orbiskOpenSaves'] = function (folder, ready) {
  const journalKey = 'orbisk-journal:' + folder;
  // Where a damaged part of the journal goes when its own name is unusable: "journal.corrupt".
  const journalAside = 'journal';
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
    try { window.localStorage.removeItem(journalKey); } catch (e) { /* no storage: nothing to forget */ }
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
      files[path] = { 'mtime': now[path], 'data': btoa(text) };
      changes++;
    });
    Object.keys(stored).forEach(function (path) {
      if (!(path in now)) { removed.push(path); changes++; }
    });
    journalSerial++;
    if (changes === 0) return;
    try {
      window.localStorage.setItem(journalKey, JSON.stringify({ 'files': files, 'removed': removed }));
    } catch (e) {
      console.warn('orbisk: could not keep the latest saves for the next visit', e);
    }
  };

  // Lays a journal left by an earlier visit over the folder, after checking
  // it (storage-check.js): damaged parts are set aside, the rest is used.
  // True if there was a journal, usable or not: either way the folder now
  // differs from IndexedDB and the journal is dropped once written back.
  const replayJournal = function () {
    let text = null;
    try { text = window.localStorage.getItem(journalKey); } catch (e) { return false; /* no storage: no journal */ }
    if (text === null) return false;
    const journal = Module['orbiskCheckJournal'](folder, text);
    journal.files.forEach(function (file) {
      try {
        FS.mkdirTree(file.path.substring(0, file.path.lastIndexOf('/')));
        FS.writeFile(file.path, file.bytes);
        FS.utime(file.path, file.mtime, file.mtime);
      } catch (e) {
        Module['orbiskKeepAside'](folder, file.path, journalAside, 'the journal entry for ' + file.path +
          ' cannot be written: a folder stands where the file goes, or a file where its folder goes', file.bytes);
      }
    });
    // Deepest first, so that files go before their folders.
    journal.removed.slice().sort().reverse().forEach(function (path) {
      try {
        if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path); else FS.unlink(path);
      } catch (e) {
        // already gone, or a folder that holds newer files
      }
    });
    journal.damaged.forEach(function (part) {
      Module['orbiskKeepAside'](folder, part.path, journalAside, part.what, part.bytes);
    });
    return true;
  };

  const goingAway = function () {
    writeJournal();
    flush();
  };

  const start = function () {
    // The game's data folder calls this after every save it writes (and
    // after setting a bad save aside): steady saving still reaches storage
    // every 150 ms.
    Module['orbiskSaveSoon'] = schedule;
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') goingAway();
    });
    window.addEventListener('pagehide', goingAway);
    ready();
  };

  // Start-up goes on whatever storage holds: whatever fails here is
  // reported and the game starts with what could be read.
  let readInDone = false;
  const readIn = function (err) {
    if (readInDone) return;
    readInDone = true;
    try {
      if (err) console.warn('orbisk: could not read saved data, starting fresh', err);
      stored = err ? {} : stamps();
      // The journal is newer than IndexedDB: it holds what a closed tab wrote last.
      if (replayJournal()) flush();
    } catch (e) {
      console.warn('orbisk: could not lay the saved data out, starting with what there is', e);
    }
    start();
  };

  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  // Damaged entries are set aside in IndexedDB itself before IDBFS reads it
  // in: one entry IDBFS cannot lay out fails the whole read-in, or stops it
  // without an answer.
  Module['orbiskCheckStore'](folder, function () {
    try {
      FS.syncfs(true, readIn);
    } catch (e) {
      readIn(e);
    }
  });

  /** Resolves once every change so far is in browser storage. */
  window['orbiskSaved'] = function () {
    return new Promise(function (resolve) { waiters.push(resolve); settle(); });
  };
  /** The files of the data folder, as paths inside it ("/TavelCore.dat", "/Cref/money.sav"). */
  window['orbiskFiles'] = function () {
    const all = stamps();
    return Object.keys(all).filter(function (path) { return !FS.isDir(FS.stat(path).mode); })
      .map(function (path) { return path.substring(folder.length); }).sort();
  };
};

/**
 * The game's state as the headless runner dumps it, plus where the slots are:
 * "screen" (each slot's centre) and "carryScreen" (where a finger carrying a
 * piece must be to hold it over the slot), by slot id, in CSS pixels of the page,
 * as are the points and rectangles of "ui" and the panels' buttons.
 */
window['orbiskState'] = function () {
  if (!Module['orbiskApp'] || !Module['_orbisk_state_json']) return null;
  const state = JSON.parse(UTF8ToString(Module['_orbisk_state_json'](Module['orbiskApp'])));
  // The game measures from the canvas's corner; the page may place the canvas off its own.
  const rect = Module['canvas'].getBoundingClientRect();
  ['screen', 'carryScreen'].forEach(function (key) {
    const points = state && state[key];
    if (!points) return;
    Object.keys(points).forEach(function (id) {
      points[id]['x'] += rect.left;
      points[id]['y'] += rect.top;
    });
  });
  // Every point and rectangle of "ui", and the panels' buttons, come in CSS pixels from the canvas's corner.
  const toPage = function (node) {
    if (!node || typeof node !== 'object') return;
    if (typeof node['x'] === 'number' && typeof node['y'] === 'number') {
      node['x'] += rect.left;
      node['y'] += rect.top;
    }
    Object.keys(node).forEach(function (key) { toPage(node[key]); });
  };
  if (state) [state['ui'], state['level'], state['away']].forEach(toPage);
  return state;
};
