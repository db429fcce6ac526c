// Saves for the browser tests to start from: records written by orbisk-save
// from the native build, put together as the journal a closing tab leaves in
// localStorage, which the page lays over its storage at start, so a test can
// open the game as a returning player with the board it needs.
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

/** Opens a plain page of the site on `p` and leaves `journal` in its storage, before the game ever runs there. */
export async function writeJournal(p, baseUrl, journal) {
  await p.goto(`${baseUrl}/`);
  await p.evaluate(({ key, text }) => localStorage.setItem(key, text), { key: kJournalKey, text: journal });
}
