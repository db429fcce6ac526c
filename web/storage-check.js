// Runs inside the game's module before pre.js: checks what browser storage
// gives back before the data folder is built from it.
//
// The saves come back from two places (see pre.js): IndexedDB, which IDBFS
// lays into the data folder, and the journal a closing tab left in
// window.localStorage. Either may hold anything: a value cut short, a hand edit in
// the browser's tools, another program's data under the same key. IDBFS and
// the journal replay trust what they read; one bad value used to throw out
// of start-up (the page then stayed on its spinner on every visit), land
// outside the data folder, or drop a save without a word.
//
// So every entry is checked first. A damaged one is set aside as
// "<name>.corrupt" in the data folder (the first free "<name>.N.corrupt", as
// the game does with a save it cannot read), or under a fixed name when its
// own name cannot be used, with one console warning saying what was wrong.
// The rest is used as it is.
//
// Names that come from outside this file's build (what IndexedDB and
// localStorage hand back, which IDBFS and older pages wrote) are written as
// quoted keys: the page's JavaScript is minified with the closure compiler,
// which shortens the names it sees written out.

(function () {
  /** Where a damaged IndexedDB entry goes when its own name cannot be used: "storage.corrupt". */
  const kStorageAside = 'storage';
  /** How IDBFS's store is named (emscripten 3.1.6): one database per mount point. */
  const kIdbStore = 'FILE_DATA';
  /** A kept-aside copy is a plain file, as the game writes them. */
  const kAsideMode = 0o100644;
  /** The game's limit too: past this many copies of one name, a new one is dropped. */
  const kMaxAsideCopies = 1000;

  const isRecord = function (value) {
    return value !== null && typeof value === 'object' && !Array.isArray(value);
  };

  /** `path` with "." and doubled slashes dropped, or null unless it names something strictly inside `folder`. */
  const pathInside = function (folder, path) {
    if (typeof path !== 'string' || path.charAt(0) !== '/') return null;
    const parts = path.split('/').filter(function (part) { return part !== '' && part !== '.'; });
    // Nothing the page writes climbs: ".." is damage, or an attempt at the assets next door.
    if (parts.indexOf('..') >= 0) return null;
    const plain = '/' + parts.join('/');
    return plain.indexOf(folder + '/') === 0 ? plain : null;
  };

  /** The folder that holds `path`. */
  const parentOf = function (path) {
    return path.substring(0, path.lastIndexOf('/'));
  };

  /** The first of "<base>.corrupt", "<base>.1.corrupt", ... that `taken` does not claim, or null. */
  const asideName = function (base, taken) {
    for (let n = 0; n < kMaxAsideCopies; n++) {
      const name = base + (n === 0 ? '' : '.' + n) + '.corrupt';
      if (!taken(name)) return name;
    }
    return null;
  };

  /** The bytes atob's text stands for (one per character, each below 256). */
  const binaryBytes = function (text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  };
  /** A text as UTF-8. */
  const textBytes = function (text) {
    return new TextEncoder().encode(text);
  };

  /** A save file's bytes as IDBFS stores them: the typed arrays MEMFS hands out. */
  const isFileBytes = function (value) {
    return value instanceof Uint8Array || value instanceof Int8Array;
  };

  /** Something readable about any stored value, for the copy kept aside. */
  const describe = function (value) {
    try {
      const text = JSON.stringify(value, function (key, v) {
        if (isFileBytes(v)) return Array.from(v);
        return v === undefined ? null : v;
      });
      if (typeof text === 'string') return text;
    } catch (e) {
      // a value that refers to itself: fall back to its plain text
    }
    return String(value);
  };

  /** What a thrown error says ("file system error 44" for the data folder's own errors). */
  const errorText = function (e) {
    if (e && typeof e.errno === 'number') return 'file system error ' + e.errno;
    return String(e && e.message ? e.message : e);
  };

  /**
   * The journal's text, checked. Answers { files: [{ path, mtime, bytes }], removed: [path],
   * damaged: [{ path, what, bytes }] }; a damaged part has the path it was for (null when that
   * is unusable), what was wrong with it and the bytes to keep.
   */
  Module['orbiskCheckJournal'] = function (folder, text) {
    const result = { files: [], removed: [], damaged: [] };
    const damaged = function (path, what, value) {
      result.damaged.push({ path: path, what: what, bytes: textBytes(value) });
    };
    let journal;
    try {
      journal = JSON.parse(text);
    } catch (e) {
      journal = undefined;
    }
    if (!isRecord(journal)) {
      damaged(null, 'the journal is not a JSON object', String(text));
      return result;
    }

    const files = journal['files'] === undefined ? {} : journal['files'];
    if (!isRecord(files)) {
      damaged(null, 'the journal\'s "files" is not an object', describe(files));
    } else {
      Object.keys(files).forEach(function (key) {
        const entry = files[key];
        const path = pathInside(folder, key);
        const kept = describe({ [key]: entry });
        const what = 'the journal entry for ' + JSON.stringify(key);
        if (path === null) return damaged(null, what + ' is not inside ' + folder, kept);
        if (!isRecord(entry)) return damaged(path, what + ' is not an object', kept);
        if (typeof entry['mtime'] !== 'number' || !isFinite(entry['mtime']))
          return damaged(path, what + ' has no modification time', kept);
        let bytes;
        try {
          bytes = binaryBytes(atob(entry['data']));
        } catch (e) {
          bytes = null;
        }
        if (typeof entry['data'] !== 'string' || bytes === null)
          return damaged(path, what + ' holds no base64 data', kept);
        result.files.push({ path: path, mtime: entry['mtime'], bytes: bytes });
      });
    }

    const removed = journal['removed'] === undefined ? [] : journal['removed'];
    if (!Array.isArray(removed)) {
      damaged(null, 'the journal\'s "removed" is not a list', describe(removed));
    } else {
      removed.forEach(function (key) {
        const path = pathInside(folder, key);
        if (path === null) {
          damaged(null, 'the journal removes ' + describe(key) + ', which is not inside ' + folder,
            describe(key));
        } else {
          result.removed.push(path);
        }
      });
    }
    return result;
  };

  /**
   * Writes `bytes` into the data folder as "<path>.corrupt" (the first free name), or under
   * `fixedName` when `path` is null or its folder cannot hold it, and warns once: `what` was
   * wrong, and where it is now.
   */
  Module['orbiskKeepAside'] = function (folder, path, fixedName, what, bytes) {
    const exists = function (name) { return FS.analyzePath(name).exists; };
    const bases = path === null ? [] : [path];
    bases.push(folder + '/' + fixedName);
    for (let i = 0; i < bases.length; i++) {
      const aside = asideName(bases[i], exists);
      if (aside === null) continue;
      try {
        FS.writeFile(aside, bytes);
      } catch (e) {
        continue; // its folder is missing or is a file: the fixed name next
      }
      console.warn('orbisk: ' + what + '; it is kept as ' + aside);
      return;
    }
    console.warn('orbisk: ' + what + '; it could not be kept aside');
  };

  /** What is wrong with one IDBFS entry taken by itself, or null if nothing. */
  const entryProblem = function (value) {
    if (!isRecord(value)) return 'it is ' + (value === null ? 'null' : 'a ' + typeof value) + ', not an entry';
    const timestamp = value['timestamp'], mode = value['mode'], contents = value['contents'];
    if (!(timestamp instanceof Date) || isNaN(timestamp.getTime())) return 'it has no valid timestamp';
    if (typeof mode !== 'number') return 'it has no mode';
    if (FS.isDir(mode)) {
      // IDBFS stores a folder without contents: bytes here are a save file's under a folder's mode.
      return contents === undefined ? null : 'it holds a file\'s contents under a folder\'s mode';
    }
    if (!FS.isFile(mode)) return 'its mode ' + mode.toString(8) + ' is neither a file nor a folder';
    return isFileBytes(contents) ? null : 'it is a file without byte contents';
  };

  /** The bytes to keep of a damaged IDBFS entry: its contents if it has any, else what it is. */
  const entryBytes = function (value) {
    const contents = isRecord(value) ? value['contents'] : undefined;
    if (isFileBytes(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength).slice();
    return textBytes(typeof value === 'string' ? value : describe(value));
  };

  /** Callbacks waiting for the database of a folder that is being opened, by folder. */
  const opening = {};

  /**
   * Opens IDBFS's database for `folder` (IDBFS keeps it once open) and calls `callback(err, db)`.
   * A call while the same database is still opening waits for that open: the page starts opening
   * it while the game's code compiles (early-start.js), and a first visit's open makes the database,
   * which takes a while.
   */
  Module['orbiskOpenDatabase'] = function (folder, callback) {
    if (opening[folder]) {
      opening[folder].push(callback);
      return;
    }
    opening[folder] = [callback];
    const answer = function (err, db) {
      const waiting = opening[folder];
      delete opening[folder];
      waiting.forEach(function (waiter) { waiter(err, db); });
    };
    try {
      IDBFS.getDB(folder, answer);
    } catch (e) {
      answer(e);
    }
  };

  /**
   * Checks every entry IDBFS keeps for `folder` in IndexedDB before it lays them into the
   * folder, and replaces each damaged one by a copy kept aside, in one transaction (so a
   * closing tab cannot lose it halfway). Calls `done` once, whatever happens: anything that
   * goes wrong here is reported and start-up goes on.
   */
  Module['orbiskCheckStore'] = function (folder, done) {
    let finished = false;
    const finish = function () {
      if (finished) return;
      finished = true;
      done();
    };
    const giveUp = function (e) {
      console.warn('orbisk: could not check the saved data in browser storage', errorText(e));
      finish();
    };
    try {
      // The same connection IDBFS then uses (it makes the store on a first visit).
      Module['orbiskOpenDatabase'](folder, function (err, db) {
        if (err || !db) return giveUp(err || 'no database');
        try {
          checkWith(db);
        } catch (e) {
          giveUp(e);
        }
      });
    } catch (e) {
      giveUp(e);
    }

    function checkWith(db) {
      const transaction = db.transaction([kIdbStore], 'readwrite');
      const store = transaction.objectStore(kIdbStore);
      const entries = [];
      const warnings = [];
      transaction.oncomplete = function () {
        warnings.forEach(function (line) { console.warn(line); });
        finish();
      };
      transaction.onabort = function () { giveUp(transaction.error || 'the check was cut short'); };
      store.openCursor().onsuccess = function (event) {
        const cursor = event.target.result;
        if (cursor) {
          entries.push({ key: cursor.key, value: cursor.value });
          cursor.continue();
          return;
        }
        replaceDamaged(store, entries, warnings);
      };
    }

    function replaceDamaged(store, entries, warnings) {
      const taken = {};
      entries.forEach(function (entry) { if (typeof entry.key === 'string') taken[entry.key] = true; });
      // Folders that hold something usable; the mount point itself is never stored.
      const folders = { [folder]: true };
      const damaged = [];
      // Key order puts a folder before what it holds ("/d/Cref" < "/d/Cref/x").
      entries.forEach(function (entry) {
        const path = pathInside(folder, entry.key);
        let problem = null;
        if (path === null || path !== entry.key) {
          problem = 'the key is not a plain path inside ' + folder;
        } else if (!folders[parentOf(path)]) {
          problem = 'the folder that should hold it is not stored as one';
        } else {
          problem = entryProblem(entry.value);
        }
        if (problem === null) {
          if (FS.isDir(entry.value['mode'])) folders[path] = true;
          return;
        }
        damaged.push({ entry: entry, path: path, problem: problem });
      });

      damaged.forEach(function (d) {
        const usable = d.path !== null && folders[parentOf(d.path)];
        const base = usable ? d.path : folder + '/' + kStorageAside;
        const aside = asideName(base, function (name) { return taken[name] === true; });
        const what = 'orbisk: the saved entry ' + describe(d.entry.key) + ' in browser storage is damaged (' +
          d.problem + ')';
        store.delete(d.entry.key);
        if (aside === null) {
          warnings.push(what + '; it is dropped: too many earlier copies are kept aside');
          return;
        }
        taken[aside] = true;
        store.put({ 'timestamp': new Date(), 'mode': kAsideMode, 'contents': entryBytes(d.entry.value) }, aside);
        warnings.push(what + '; it is kept as ' + aside);
      });
    }
  };
})();
