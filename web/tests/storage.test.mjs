// Browser tests of the web build's start-up over damaged browser storage:
// whatever IndexedDB and the localStorage journal hold, the page starts, the
// valid saves next to the damage are used, and each damaged part is named
// on the console once and kept aside as a ".corrupt" file.
//
// A first tab plays until two payouts are in IndexedDB and takes a copy of
// the store after each. Every case then starts in a fresh browser profile:
// it writes a copy plus its damage into storage from a plain page of the
// same site, opens the game and looks at what came of it.
//
// The build, the server, the browser and the phone's shape come from lib.mjs,
// the finger from touch.mjs.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { phoneContext, startBrowser, waitForGame, waitForLevel } from './lib.mjs';
import { kJournalKey } from './saves.mjs';
import { placeFirstPiece } from './touch.mjs';

// What IDBFS (emscripten 3.1.6) makes of the data folder: one database named
// after the mount point, one store, an index on the entries' timestamps.
const kDatabase = '/data';
const kDatabaseVersion = 21;
const kStore = 'FILE_DATA';
const kFolderMode = 0o40777;
const kFileMode = 0o100644;

let server;
let baseUrl;
let browser;
// Copies of the store after the first payout and after a later one: { money, entries }.
let first;
let second;

// Carries the first tray piece onto board slot 0 with one finger and taps
// it, which starts the payouts.
async function startPayouts(p) {
  const placed = await placeFirstPiece(p);
  await p.touchscreen.tap(placed.screen[0].x, placed.screen[0].y);
}

// Every entry of the store as plain data: { key, value } with a missing or
// odd value kept as { raw }, and an entry as { timestamp (ms), mode, contents (bytes or null) }.
// With `withMoney`, also the money the game shows for exactly that store.
function readStore(p, withMoney) {
  return p.evaluate(async ({ name, store, withMoney }) => {
    const db = await new Promise((ok, fail) => {
      const req = indexedDB.open(name);
      req.onsuccess = () => ok(req.result);
      req.onerror = () => fail(req.error);
    });
    let money = null;
    if (withMoney) {
      await window.orbiskSaved();
      // Nothing runs between the write-back settling and here, and the read
      // below starts before any later write-back: the money shown is the
      // money in the copy.
      money = window.orbiskState().money;
    }
    const entries = await new Promise((ok, fail) => {
      const found = [];
      const transaction = db.transaction([store], 'readonly');
      transaction.onerror = () => fail(transaction.error);
      transaction.objectStore(store).openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return ok(found);
        const v = cursor.value;
        const plain = v && v.timestamp instanceof Date && typeof v.mode === 'number';
        found.push({
          key: cursor.key,
          value: plain ? {
            timestamp: v.timestamp.getTime(), mode: v.mode,
            contents: ArrayBuffer.isView(v.contents) ? Array.from(new Uint8Array(v.contents.buffer,
              v.contents.byteOffset, v.contents.byteLength)) : (v.contents === undefined ? null : { raw: String(v.contents) }),
          } : { raw: v === undefined ? null : String(v) },
        });
        cursor.continue();
      };
    });
    db.close();
    return { money, entries };
  }, { name: kDatabase, store: kStore, withMoney });
}

// A fresh profile with `entries` in IndexedDB (as readStore gives them) and
// `journal` (text, or nothing) in localStorage, written from a plain page of
// the same site before the game ever runs there.
async function seededPage(entries, journal) {
  const context = await phoneContext(browser);
  const p = await context.newPage();
  await p.goto(`${baseUrl}/`);
  await p.evaluate(async ({ name, version, store, entries, journalKey, journal }) => {
    const db = await new Promise((ok, fail) => {
      const req = indexedDB.open(name, version);
      req.onupgradeneeded = () => req.result.createObjectStore(store).createIndex('timestamp', 'timestamp', { unique: false });
      req.onsuccess = () => ok(req.result);
      req.onerror = () => fail(req.error);
    });
    await new Promise((ok, fail) => {
      const transaction = db.transaction([store], 'readwrite');
      transaction.oncomplete = ok;
      transaction.onerror = () => fail(transaction.error);
      for (const { key, value } of entries) {
        const stored = 'raw' in value ? value.raw : { timestamp: new Date(value.timestamp), mode: value.mode };
        if (!('raw' in value) && value.contents !== null) stored.contents = new Uint8Array(value.contents);
        transaction.objectStore(store).put(stored, key);
      }
    });
    db.close();
    if (journal !== null) localStorage.setItem(journalKey, journal);
  }, { name: kDatabase, version: kDatabaseVersion, store: kStore, entries, journalKey: kJournalKey, journal });
  return p;
}

const entryOf = (copy, key) => copy.entries.find((e) => e.key === key);

// A copy without the last-seen time: a case that starts more than a minute
// after its copy was taken would otherwise be paid for the time away, and its
// money would no longer be the copy's.
const withoutLastSeen = (copy) => ({ ...copy, entries: copy.entries.filter((e) => e.key !== '/data/Cref/lastSeen.sav') });
const bytesOf = (text) => Array.from(Buffer.from(text, 'utf8'));

// `copy`'s entries with the entry at `key` replaced by `value`.
const storeWith = (copy, key, value) => copy.entries.filter((e) => e.key !== key).concat([{ key, value }]);

// A journal holding every file of `copy`, as a closing tab writes it, with `files` laid over it.
function journalOf(copy, files = {}, rest = {}) {
  const all = {};
  for (const { key, value } of copy.entries) {
    if (value.contents !== null && !('raw' in value))
      all[key] = { mtime: value.timestamp, data: Buffer.from(value.contents).toString('base64') };
  }
  return JSON.stringify({ files: { ...all, ...files }, removed: [], ...rest });
}

const notTheGame = { mtime: 1, data: Buffer.from('{ not the game').toString('base64') };

// Each kind of damage. `store` and `journal` build what storage holds; `money`
// is the copy whose money must come back; `warnings` each match exactly one
// console warning; `aside` maps each kept-aside key to text its contents
// hold (or `true`: it is there, a folder the game moved aside).
const cases = [
  {
    name: 'a journal entry whose data is not base64',
    store: () => first.entries,
    journal: () => journalOf(second, { '/data/Cref/speed.sav': { mtime: 1, data: '%% not base64 %%' } }),
    money: () => second,
    warnings: [/journal entry for "\/data\/Cref\/speed\.sav" holds no base64 data/],
    aside: { '/data/Cref/speed.sav.corrupt': 'not base64' },
  },
  {
    name: 'a journal file entry that is null',
    store: () => first.entries,
    journal: () => journalOf(second, { '/data/Cref/speed.sav': null }),
    money: () => second,
    warnings: [/journal entry for "\/data\/Cref\/speed\.sav" is not an object/],
    aside: { '/data/Cref/speed.sav.corrupt': '{"/data/Cref/speed.sav":null}' },
  },
  {
    name: 'a journal whose "removed" is not a list',
    store: () => first.entries,
    journal: () => journalOf(second, {}, { removed: '/data/Cref/money.sav' }),
    money: () => second,
    warnings: [/"removed" is not a list/],
    aside: { '/data/journal.corrupt': '"/data/Cref/money.sav"' },
  },
  {
    name: 'journal paths outside the data folder',
    store: () => first.entries,
    journal: () => journalOf(second, { '/assets/game.json': notTheGame, '/data/../assets/game.json': notTheGame }),
    money: () => second,
    warnings: [/entry for "\/assets\/game\.json" is not inside \/data/,
      /entry for "\/data\/\.\.\/assets\/game\.json" is not inside \/data/],
    aside: { '/data/journal.corrupt': '"/assets/game.json"', '/data/journal.1.corrupt': '"/data/../assets/game.json"' },
  },
  {
    name: 'a journal that is not JSON',
    store: () => first.entries,
    journal: () => '{"files": {"/data/Cref/money.sav": {"mtime": 1, "da',
    money: () => first,
    warnings: [/the journal is not a JSON object/],
    aside: { '/data/journal.corrupt': '{"files": {"/data/Cref/money.sav"' },
  },
  {
    name: 'an IndexedDB entry that is a string',
    store: () => storeWith(first, '/data/Cref/speed.sav', { raw: 'speed: fast' }),
    journal: () => null,
    money: () => first,
    warnings: [/"\/data\/Cref\/speed\.sav" in browser storage is damaged \(it is a string/],
    aside: { '/data/Cref/speed.sav.corrupt': 'speed: fast' },
  },
  {
    name: 'an IndexedDB save file entry with a folder\'s mode',
    store: () => storeWith(first, '/data/MainSaveLoad.dat',
      { ...entryOf(first, '/data/MainSaveLoad.dat').value, mode: kFolderMode }),
    journal: () => null,
    money: () => first,
    warnings: [/"\/data\/MainSaveLoad\.dat" in browser storage is damaged \(it holds a file's contents/],
    aside: { '/data/MainSaveLoad.dat.corrupt': () => entryOf(first, '/data/MainSaveLoad.dat').value.contents },
  },
  {
    name: 'an IndexedDB folder where the board\'s save file goes',
    store: () => storeWith(first, '/data/MainSaveLoad.dat',
      { timestamp: entryOf(first, '/data/MainSaveLoad.dat').value.timestamp, mode: kFolderMode, contents: null }),
    journal: () => null,
    money: () => first,
    warnings: [/\/data\/MainSaveLoad\.dat: a folder stands where the save should be/],
    aside: { '/data/MainSaveLoad.dat.corrupt': true },
  },
  {
    name: 'an IndexedDB entry outside the data folder',
    store: () => first.entries.concat([{ key: '/assets/game.json',
      value: { timestamp: 1, mode: kFileMode, contents: bytesOf('{ not the game') } }]),
    journal: () => null,
    money: () => first,
    warnings: [/"\/assets\/game\.json" in browser storage is damaged \(the key is not a plain path inside \/data/],
    aside: { '/data/storage.corrupt': '{ not the game' },
  },
];

before(async () => {
  ({ server, baseUrl, browser } = await startBrowser());
  const context = await phoneContext(browser);
  const p = await context.newPage();
  await p.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(p);
  await startPayouts(p);
  await p.waitForFunction(() => window.orbiskState().money > 0, null, { timeout: 15000 });
  first = withoutLastSeen(await readStore(p, true));
  await p.waitForFunction((m) => window.orbiskState().money > m, first.money, { timeout: 15000 });
  second = withoutLastSeen(await readStore(p, true));
  await context.close();
  assert.ok(first.money > 0 && second.money > first.money, `payouts ${first.money}, ${second.money}`);
  assert.ok(entryOf(first, '/data/Cref/money.sav') && entryOf(first, '/data/MainSaveLoad.dat'),
    `saved: ${first.entries.map((e) => e.key).join(', ')}`);
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('the page starts over damaged browser storage, keeps the valid saves and sets the damage aside', async (t) => {
  for (const c of cases) {
    await t.test(c.name, async () => {
      const p = await seededPage(c.store(), c.journal());
      const warnings = [];
      const errors = [];
      p.on('console', (m) => {
        if (m.type() === 'warning') warnings.push(m.text());
        if (m.type() === 'error') errors.push(m.text());
      });
      p.on('pageerror', (e) => errors.push(String(e)));
      try {
        await p.goto(`${baseUrl}/orbisk.html`);
        await waitForGame(p);
        const s = await waitForLevel(p);
        assert.equal(s.money, c.money().money, 'the money of the valid save');
        assert.deepEqual(errors, []);
        for (const pattern of c.warnings) {
          const matching = warnings.filter((w) => pattern.test(w));
          assert.equal(matching.length, 1, `${pattern} among the warnings:\n${warnings.join('\n')}`);
        }

        await p.evaluate(() => window.orbiskSaved());
        assert.equal(await p.evaluate((key) => localStorage.getItem(key), kJournalKey), null, 'the journal is dropped');
        const { entries } = await readStore(p, false);
        for (const [key, expected] of Object.entries(c.aside)) {
          const kept = entries.find((e) => e.key === key);
          assert.ok(kept, `${key} is not kept; the store holds ${entries.map((e) => e.key).join(', ')}`);
          if (expected === true) continue;
          const want = typeof expected === 'function' ? expected() : null;
          if (want) assert.deepEqual(kept.value.contents, want, key);
          else assert.ok(Buffer.from(kept.value.contents).toString('utf8').includes(expected), key);
        }
        // Nothing damaged is left behind to warn again on the next visit.
        for (const { key, value } of entries) {
          assert.ok(typeof key === 'string' && key.startsWith(`${kDatabase}/`), `key ${key}`);
          assert.ok(!('raw' in value), `${key} is ${JSON.stringify(value)}`);
          const folder = (value.mode & 0o170000) === 0o040000;
          assert.equal(value.contents === null, folder, `${key}: mode ${value.mode.toString(8)}`);
        }
      } finally {
        await p.context().close();
      }
    });
  }
});
