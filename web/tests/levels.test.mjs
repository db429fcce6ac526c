// Browser test of a level change on the phone page: a profile whose saves
// hold the locked end of the first board (every slot bought and full, a tray
// of four pieces with no pair, the cards maxed and full) opens on the
// level-complete panel, whose shade keeps the settings gear under it; a
// finger on its button banks the board's stars (for its lines and for the money left on it) and
// starts the second level afresh, richer by them, and a reload keeps both.
//
// The saves are made with orbisk-save from the native build and laid into
// the page's storage as the journal a closed tab leaves, before the game
// first runs in that profile (saves.mjs).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { artifacts, phoneContext, startBrowser, state, waitForGame } from './lib.mjs';
import { journalText, saveRecord, writeJournal } from './saves.mjs';

let server;
let baseUrl;
let browser;

const cref = (kind, id, value) => saveRecord({ record: `Cref${kind}SaveReference`, Value: value, ID: id });

// The first board's locked end: slots 0-24 bought and holding 2s, the tray holding 3, 4, 5, 6.
function lockedFirstBoard() {
  const refs = [];
  for (let id = 0; id < 25; id++) refs.push({ isFull: true, level: 2, isUnlocked: true, ID: id });
  [3, 4, 5, 6].forEach((level, i) => refs.push({ isFull: true, level, isUnlocked: true, ID: 25 + i }));
  const files = {
    '/data/MainSaveLoad.dat': saveRecord({ record: 'MainSaveLoad', SAVEVERSION: 1, capacity: 32, version: 40,
      SavedPlacementReferences: refs }),
    '/data/Cref/unlockLevel.sav': cref('INT', 'unlockLevel', 20),
    '/data/Cref/speedUpgrade.sav': cref('INT', 'speedUpgrade', 8),
    '/data/Cref/addCardRank.sav': cref('INT', 'addCardRank', 30),
    '/data/Cref/money.sav': cref('DOUBLE', 'money', 5e9),
    '/data/Cref/moneyReal.sav': cref('ULONG', 'moneyReal', 5e9),
    '/data/Cref/levelEarnings.sav': cref('DOUBLE', 'levelEarnings', 98765),
  };
  return journalText(files);
}

const levelOf = (p) => p.evaluate(() => window.orbiskState()?.level ?? null);

before(async () => {
  ({ server, baseUrl, browser } = await startBrowser());
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('a finger on the level-complete panel banks its stars and starts the next level afresh', async () => {
  const context = await phoneContext(browser);
  const p = await context.newPage();
  const errors = [];
  p.on('pageerror', (e) => errors.push(String(e)));
  await writeJournal(p, baseUrl, lockedFirstBoard());

  await p.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(p);
  await p.waitForFunction(() => window.orbiskState()?.level?.panelShown === true, null, { timeout: 30000 });
  const complete = await state(p);
  assert.equal(complete.level.currentLevelIndex, 0);
  assert.deepEqual(complete.cards.map((c) => c.text), ['Max', 'Full'], 'the locked end: nothing left to buy');
  const offer = complete.lasting.panel;
  assert.match(offer.stars, /^\+(\d+) \u2605 {2}\(lines 5, money \d+\)$/, 'the panel offers the stars of the lines and the money');
  const offered = Number(offer.stars.match(/^\+(\d+)/)[1]);
  assert.equal(offer.bonus, `Every payout \u00d7${(1 + 0.03 * offered).toFixed(1)} from now on`);
  await p.waitForTimeout(300);
  await p.screenshot({ path: join(artifacts, 'level-complete.png') });

  // The settings gear lies under the panel's shade: a finger on it reaches the shade, not the gear.
  const gear = complete.ui.controls.settings;
  assert.ok(gear, 'the gear is on the screen');
  await p.touchscreen.tap(gear.x + gear.width / 2, gear.y + gear.height / 2);
  await p.waitForTimeout(300);
  const shaded = await state(p);
  assert.equal(shaded.ui.panels.settings, false, 'the gear does not open the settings over the panel');
  assert.equal(shaded.level.panelShown, true);

  const button = complete.level.panelButton;
  assert.ok(button, 'the panel tells where its button is');
  await p.touchscreen.tap(button.x, button.y);
  await p.waitForFunction(() => window.orbiskState()?.level?.currentLevelIndex === 1, null, { timeout: 10000 });
  const next = await state(p);
  assert.equal(next.level.name, 'Orbisk Board 2');
  assert.equal(next.level.panelShown, false);
  assert.equal(next.money, 0, 'money starts afresh: what was left on the board became stars');
  assert.equal(next.lasting.stars, offered, 'the stars on offer are banked');
  assert.ok(next.lasting.lastMoneyStars > 0, 'the money left on the board is in them');
  assert.ok(Math.abs(next.lasting.multiplier - (1 + 0.03 * offered)) < 1e-6, 'every payout is richer');
  await p.waitForFunction(() => window.orbiskState()?.goal?.title?.startsWith('Level 2'), null, { timeout: 5000 });
  assert.equal((await state(p)).goal.stars, `\u2605 ${offered}`, 'the goal display shows the stars carried');
  assert.equal(next.unlockCounter, 0);
  const boardSlots = next.board.slots.filter((s) => s.kind === 'normal');
  assert.equal(boardSlots.length, 30, 'five lines of six');
  assert.ok(boardSlots.every((s) => !s.full), 'a fresh board');
  await p.screenshot({ path: join(artifacts, 'level-two.png') });

  await p.evaluate(() => window.orbiskSaved());
  await p.reload();
  await waitForGame(p);
  await p.waitForFunction(() => window.orbiskState()?.level?.name != null, null, { timeout: 30000 });
  const again = await levelOf(p);
  assert.equal(again.currentLevelIndex, 1);
  assert.equal(again.name, 'Orbisk Board 2');
  const kept = await state(p);
  assert.equal(kept.lasting.stars, offered, 'the stars last across a reload');
  assert.deepEqual(errors, []);
  await context.close();
});
