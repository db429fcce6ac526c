// Browser tests of moving a game between browsers with its save code: the
// settings' "Export save" downloads the code in one browser profile, a fresh
// profile pastes it into "Import save", agrees to "Replace this game?", and
// plays on with exactly the money, board, card ranks and stars the first one
// had. A damaged code shows why it cannot be used and changes nothing.
//
// The first profile starts from saves laid into its storage (saves.mjs): a
// board with bought slots and pieces on the tray only, so nothing pays and
// the money holds still while it is compared.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { browserForTests, framesPass, phoneContext, state, waitForGame, waitForLevel, watchErrors } from './lib.mjs';
import { journalText, saveRecord, writeJournal } from './saves.mjs';

const session = browserForTests();

// Bought slots 0 to 3 stand empty; the tray (slots 25 to 28) holds pieces, which pay nothing.
function savedGame() {
  const refs = [];
  for (let i = 0; i < 25; i++) refs.push({ isFull: false, level: -1, isUnlocked: i < 4, ID: i });
  [3, 4, 2, 5].forEach((level, i) => refs.push({ isFull: true, level, isUnlocked: true, ID: 25 + i }));
  const cref = (kind, id, value) => saveRecord({ record: `Cref${kind}SaveReference`, Value: value, ID: id });
  return journalText({
    '/data/TavelCore.dat': saveRecord({ record: 'SaveLoadSystem' }),
    '/data/MainSaveLoad.dat': saveRecord({ record: 'MainSaveLoad', SAVEVERSION: 1, capacity: 32, version: 29,
      SavedPlacementReferences: refs }),
    '/data/Progress.dat': saveRecord({ record: 'LastingProgress', levelsCompleted: 0, stars: 7, lastLineStars: 0,
      lastMoneyStars: 0, totalEarned: 5000, bestLine: 12, merges: 31, secondsPlayed: 600 }),
    '/data/Cref/money.sav': cref('DOUBLE', 'money', 12345.5),
    '/data/Cref/moneyReal.sav': cref('ULONG', 'moneyReal', 12345),
    '/data/Cref/unlockLevel.sav': cref('INT', 'unlockLevel', 3),
    '/data/Cref/speedUpgrade.sav': cref('INT', 'speedUpgrade', 2),
    '/data/Cref/addCardRank.sav': cref('INT', 'addCardRank', 1),
    '/data/Cref/tutorialStep.sav': cref('INT', 'tutorialStep', 2),
  });
}

// What must come across exactly.
const game = (s) => ({
  money: s.money, moneyReal: s.moneyReal, unlockCounter: s.unlockCounter,
  board: s.board.slots.map((slot) => [slot.id, slot.full, slot.level, slot.unlocked]),
  ranks: s.cards.map((card) => [card.name, card.rank]),
  stars: s.lasting.stars, merges: s.lasting.merges,
});

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

async function waitFor(p, test, what) {
  await p.waitForFunction(test, null, { timeout: 20000 }).catch(async () => {
    assert.fail(`${what}; the settings say ${JSON.stringify((await state(p))?.ui?.saves)}`);
  });
}

async function tapControl(p, name) {
  const rect = (await state(p)).ui.controls[name];
  assert.ok(rect, `the ${name} control is not on the screen`);
  const at = centre(rect);
  await p.touchscreen.tap(at.x, at.y);
  await framesPass(p);
}

// A page of a fresh profile with its game's level up.
async function openGame(journal) {
  const context = await phoneContext(session.browser);
  const p = await context.newPage();
  // The plain page the journal is written from is not the game: its errors (a missing icon) do not count.
  if (journal) await writeJournal(p, session.baseUrl, journal);
  const errors = watchErrors(p);
  await p.goto(`${session.baseUrl}/orbisk.html`);
  await waitForGame(p);
  await waitForLevel(p);
  await framesPass(p, 10);
  return { context, p, errors };
}

// Pastes `code` into the import overlay and hands it to the game.
async function paste(p, code) {
  await tapControl(p, 'settings');
  await tapControl(p, 'importSave');
  await p.waitForSelector('#import-save-code');
  await p.fill('#import-save-code', code);
  await p.click('#import-save-ok');
  await framesPass(p);
}

test('a game exported in one profile is the same game when imported into a fresh one', async () => {
  const from = await openGame(savedGame());
  const exported = game(await state(from.p));
  assert.equal(exported.money, 12345.5, 'the first profile plays the saved game');
  await tapControl(from.p, 'settings');
  const [download] = await Promise.all([from.p.waitForEvent('download'), tapControl(from.p, 'exportSave')]);
  assert.equal(download.suggestedFilename(), 'orbisk-save.txt');
  const code = readFileSync(await download.path(), 'utf8').trim();
  assert.match(code, /^ORBISK1:[A-Za-z0-9_-]+$/);
  assert.match((await state(from.p)).ui.saves.message, /downloaded as orbisk-save\.txt/i);
  assert.deepEqual(game(await state(from.p)), exported, 'nothing paid while the code was made');

  const to = await openGame(null);
  assert.equal((await state(to.p)).money, 0, 'a fresh profile has a game of its own');
  await paste(to.p, code);
  await waitFor(to.p, () => window.orbiskState().ui.panels.confirmImport, 'the import asks first');
  assert.match((await state(to.p)).ui.saves.question, /level 1, \$12\.35 K and 7 stars/);
  await tapControl(to.p, 'replace');
  await waitFor(to.p, () => window.orbiskState().money === 12345.5 && window.orbiskState().board !== null,
    'the imported game plays');
  await framesPass(to.p, 10);
  assert.deepEqual(game(await state(to.p)), exported);
  // And it is what the profile keeps: a restart plays the imported game too.
  await to.p.evaluate(() => window.orbiskSaved());
  await to.p.reload();
  await waitForGame(to.p);
  await waitForLevel(to.p);
  await framesPass(to.p, 10);
  assert.deepEqual(game(await state(to.p)), exported);
  // A resource the server lacks (the page asks for an icon) is not the game's error.
  assert.deepEqual([...from.errors, ...to.errors].filter((e) => !e.startsWith('Failed to load resource')), []);
  await from.context.close();
  await to.context.close();
});

test('a damaged code says why and changes nothing', async () => {
  const { context, p, errors } = await openGame(savedGame());
  const before = game(await state(p));
  const files = await p.evaluate(() => window.orbiskFiles());
  await tapControl(p, 'settings');
  const [download] = await Promise.all([p.waitForEvent('download'), tapControl(p, 'exportSave')]);
  const code = readFileSync(await download.path(), 'utf8').trim();
  const middle = Math.floor(code.length / 2);
  const damaged = code.slice(0, middle) + (code[middle] === 'A' ? 'B' : 'A') + code.slice(middle + 1);
  await tapControl(p, 'close');
  await paste(p, damaged);
  await waitFor(p, () => /^Cannot import/.test(window.orbiskState().ui.saves.message), 'the import refuses');
  const s = await state(p);
  assert.match(s.ui.saves.message, /checksum/);
  assert.equal(s.ui.panels.confirmImport, false, 'nothing to agree to');
  assert.deepEqual(game(s), before);
  assert.deepEqual(await p.evaluate(() => window.orbiskFiles()), files);
  await p.reload();
  await waitForGame(p);
  await waitForLevel(p);
  await framesPass(p, 10);
  assert.deepEqual(game(await state(p)), before, 'a restart plays the game it had');
  assert.deepEqual(errors, []);
  await context.close();
});
