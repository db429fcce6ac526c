// Browser test of the kit level on the phone page: ?level=kit opens it, a
// finger takes the start cover away, and the on-screen LEADERBOARD button
// (a phone has no R key) reveals the leaderboard with the player's row in
// it, its shade over the settings gear. With ?hand=1 the recording hand is
// there too.
// Headless Chromium as a phone (390 x 844 CSS pixels at 3x, touch).

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { artifacts, browserForTests, phoneContext, state, waitForGame } from './lib.mjs';

const web = browserForTests();

// The kit level's state once it runs (after the logo).
async function waitForKit(p) {
  const handle = await p.waitForFunction(() => window.orbiskState()?.kit ?? null, null,
    { timeout: 30000, polling: 'raf' });
  return handle.jsonValue();
}

test('the phone page opens the kit level and its button reveals the leaderboard', async () => {
  const context = await phoneContext(web.browser);
  const p = await context.newPage();
  const errors = [];
  p.on('pageerror', (e) => errors.push(String(e)));
  await p.goto(`${web.baseUrl}/orbisk.html?level=kit&hand=1`);
  await waitForGame(p);
  const kit = await waitForKit(p);
  assert.equal(kit.startCover, true, 'the level opens under its start cover');
  assert.equal(kit.leaderboard.shown, false);
  assert.ok(kit.hand, '?hand=1 shows the recording hand');

  await p.touchscreen.tap(195, 420);
  await p.waitForFunction(() => window.orbiskState()?.kit?.startCover === false, null, { timeout: 10000 });
  await p.touchscreen.tap(120, 330);
  await p.waitForFunction(() => window.orbiskState()?.kit?.counter === 1, null, { timeout: 10000 });

  const button = (await state(p)).kit.buttons.leaderboard;
  assert.ok(button, 'the level tells where its leaderboard button is (in CSS pixels, as the finger presses)');
  await p.touchscreen.tap(button.x, button.y);
  await p.waitForFunction(() => window.orbiskState()?.kit?.leaderboard?.shown === true, null, { timeout: 10000 });
  const revealed = (await state(p)).kit;
  assert.equal(revealed.counter, 1, 'a press on the button is not a click');
  assert.equal(revealed.totalScore, 300, 'the click was booked');
  assert.ok(revealed.leaderboard.newRank < revealed.leaderboard.oldRank, 'one click climbs the table');
  await p.waitForTimeout(2500);
  await p.screenshot({ path: join(artifacts, 'kit-leaderboard.png') });
  // The leaderboard's shade is over the settings gear: a finger on the gear opens nothing.
  const gear = (await state(p)).ui.controls.settings;
  await p.touchscreen.tap(gear.x + gear.width / 2, gear.y + gear.height / 2);
  await p.waitForTimeout(300);
  assert.equal((await state(p)).ui.panels.settings, false, 'the gear does not open the settings over the leaderboard');

  // Once the row has slid to its place, the player is in the list once, at the new rank.
  await p.waitForFunction(() => window.orbiskState()?.kit?.leaderboard?.animationsFinished === 1, null,
    { timeout: 30000 });
  const settled = (await state(p)).kit.leaderboard;
  const players = settled.rows.filter((r) => r.player);
  assert.equal(players.length, 1);
  assert.equal(players[0].name, 'YOU');
  assert.equal(players[0].rank, settled.newRank);
  assert.equal(players[0].score, 300);
  assert.ok(settled.rows.length >= 10);
  assert.deepEqual(errors, []);
  await context.close();
});
