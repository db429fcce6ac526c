// Runs inside the game's module before it starts: save flushing and the
// hooks that the page and its tests use.
//
// The data folder lives in IndexedDB through IDBFS, which only persists
// when asked (syncfs). Every save ends in a rename of its temporary file,
// so a rename inside the folder schedules a write-back shortly after (one
// write-back for a burst of saves); hiding or closing the tab writes back
// at once.

Module.orbiskWatchSaves = function (folder) {
  let timer = null;
  let running = false;
  let again = false;
  let waiters = [];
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
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('orbisk: saving to browser storage failed', err);
      if (again) { again = false; flush(); return; }
      settle();
    });
  };
  const schedule = function () {
    if (timer === null) timer = setTimeout(function () { timer = null; flush(); }, 150);
  };
  const inside = function (path) { return path === folder || path.startsWith(folder + '/'); };
  // Every save ends in a rename over the old file (and a bad save is renamed
  // aside): watching renames and deletions inside the folder sees every change.
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.call(FS, from, to);
    if (inside(to) || inside(from)) schedule();
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    const result = unlink.call(FS, path);
    if (inside(path)) schedule();
    return result;
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);

  /** Resolves once every change so far is in browser storage. */
  window.orbiskSaved = function () {
    return new Promise(function (resolve) { waiters.push(resolve); settle(); });
  };
  /** The files of the data folder, as paths inside it ("/TavelCore.dat", "/Cref/money.sav"). */
  window.orbiskFiles = function () {
    const files = [];
    const walk = function (dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        const path = dir + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) walk(path); else files.push(path.substring(folder.length));
      });
    };
    walk(folder);
    return files.sort();
  };
};

/** The game's state as the headless runner dumps it, plus where things are on screen. */
window.orbiskState = function () {
  if (!Module.orbiskApp || !Module._orbisk_state_json) return null;
  return JSON.parse(UTF8ToString(Module._orbisk_state_json(Module.orbiskApp)));
};
