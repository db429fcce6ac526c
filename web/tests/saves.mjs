// Saves for the browser tests to start from: records written by orbisk-save
// from the native build, put together as the journal a closing tab leaves in
// localStorage, which the page lays over its storage at start, so a test can
// open the game as a returning player with the board it needs (savedGame
// draws that board from rows of text).
//
//   ORBISK_SAVE   the orbisk-save tool (default ../build/dev/tools/orbisk-save)

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const saveTool = resolve(process.env.ORBISK_SAVE ?? join(here, '..', '..', 'build', 'dev', 'tools', 'orbisk-save'));

/** The localStorage key of the journal for the game's data folder. */
export const kJournalKey = 'orbisk-journal:/data';

/** One save record, written by orbisk-save from its JSON form, as a journal entry { mtime, data }. */
export function saveRecord(json) {
  assert.ok(existsSync(saveTool), `no orbisk-save at ${saveTool}: build the dev preset first (cmake --build --preset dev)`);
  const dir = mkdtempSync(join(tmpdir(), 'orbisk-saves-'));
  try {
    const file = join(dir, 'save');
    execFileSync(saveTool, ['write', file], { input: JSON.stringify(json) });
    return { mtime: Date.now(), data: readFileSync(file).toString('base64') };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** The journal text for `files` (path in the data folder to journal entry). */
export const journalText = (files) => JSON.stringify({ files, removed: [] });

/** A record of one shared variable ("INT", "DOUBLE", "ULONG", "LONG", ...) as a journal entry. */
export const crefRecord = (kind, id, value) => saveRecord({ record: `Cref${kind}SaveReference`, Value: value, ID: id });

/**
 * A returning player's saves, as the journal text: each line of `rows` is a
 * board line, a digit a piece, '.' an open empty slot, '#' a slot still to
 * buy, on the board of level `level` (its lines as long as the rows); `tray`
 * the pieces on the tray (its four slots, null for an empty one). `lastSeen`
 * (whole seconds since 1970) is when the game was last seen running, for
 * earnings while away; `crefs` more variables, [kind, id, value] each; `extra` whole records of
 * its own (path in the data folder to the record's JSON form).
 */
export function savedGame({ rows, money, speedRank, unlocks, level = 0, tray = [], lastSeen = null, crefs = [], extra = {} }) {
  const slots = [];
  const width = rows[0].length, traySlot = rows.length * width;
  rows.forEach((row, line) => [...row].forEach((c, i) => slots.push({
    isFull: /\d/.test(c), level: /\d/.test(c) ? Number(c) : -1, isUnlocked: c !== '#', ID: line * width + i,
  })));
  for (let i = 0; i < 4; i++) {
    const piece = tray[i] ?? null;
    slots.push({ isFull: piece !== null, level: piece ?? -1, isUnlocked: true, ID: traySlot + i });
  }
  const files = {
    '/data/MainSaveLoad.dat': saveRecord({ record: 'MainSaveLoad', SAVEVERSION: 1, capacity: slots.length > 32 ? 64 : 32,
      version: 29, SavedPlacementReferences: slots }),
    '/data/Cref/money.sav': crefRecord('DOUBLE', 'money', money),
    '/data/Cref/moneyReal.sav': crefRecord('ULONG', 'moneyReal', Math.floor(money)),
    '/data/Cref/speedUpgrade.sav': crefRecord('INT', 'speedUpgrade', speedRank),
    '/data/Cref/unlockLevel.sav': crefRecord('INT', 'unlockLevel', unlocks),
  };
  if (level > 0) {
    // The saves belong to that level: it opens on them rather than starting afresh.
    files['/data/Cref/currentLevelIndex.sav'] = crefRecord('INT', 'currentLevelIndex', level);
    files['/data/Cref/savesOfLevel.sav'] = crefRecord('INT', 'savesOfLevel', level);
  }
  if (lastSeen !== null) files['/data/Cref/lastSeen.sav'] = crefRecord('LONG', 'lastSeen', lastSeen);
  for (const [kind, id, value] of crefs) files[`/data/Cref/${id}.sav`] = crefRecord(kind, id, value);
  for (const [name, record] of Object.entries(extra)) files[`/data/${name}`] = saveRecord(record);
  return journalText(files);
}

/** Opens a plain page of the site on `p` and leaves `journal` in its storage, before the game ever runs there. */
export async function writeJournal(p, baseUrl, journal) {
  await p.goto(`${baseUrl}/`);
  await p.evaluate(({ key, text }) => localStorage.setItem(key, text), { key: kJournalKey, text: journal });
}
