// Browser test of earnings while away on the phone page: a first visit puts
// a piece on the board and leaves; the next visit, with the page's clock
// (Date.now, which the game reads) three hours on, opens the "While you were
// away" panel with the capped payment already in the money, a tap on its
// button closes it, and a reload right after pays nothing more.
// Headless Chromium as a phone (390 x 844 CSS pixels at 3x, touch).
//
// The build, the server, the browser and the phone's shape come from lib.mjs,
// the finger from touch.mjs.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, phoneContext, startBrowser, state, waitForGame, watchErrors } from './lib.mjs';
import { placeFirstPiece } from './touch.mjs';

// How far the second visit's clock is ahead: past the two hours the game pays for at most.
const kAwayMs = 3 * 3600 * 1000;
const kCapSeconds = 7200;
const kShare = 0.5;

let server;
let baseUrl;
let browser;
let context;
const pageErrors = [];

// The game scene after its first look at the clock (the first frame of the game scene).
async function waitForAwayCheck(p) {
  const handle = await p.waitForFunction(() => {
    const s = window.orbiskState();
    return s?.scene?.name === 'Game' && s.board !== null && s.away?.checks > 0 ? s : null;
  }, null, { timeout: 30000, polling: 'raf' });
  return handle.jsonValue();
}

// A new tab of the site whose clock runs `shiftMs` ahead of the real one.
async function openGame(shiftMs = 0) {
  const p = await context.newPage();
  watchErrors(p, pageErrors);
  if (shiftMs) {
    await p.addInitScript((shift) => {
      const real = Date.now.bind(Date);
      Date.now = () => real() + shift;
    }, shiftMs);
  }
  await p.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(p);
  return p;
}

before(async () => {
  ({ server, baseUrl, browser } = await startBrowser());
  context = await phoneContext(browser);
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('three hours away pay two hours at half the income, once, shown on a panel its button closes', async () => {
  const first = await openGame();
  const seen = await waitForAwayCheck(first);
  assert.equal(seen.away.panel.open, false, 'a first visit has no time away to pay');
  // One piece on board slot 0, so the board earns.
  await placeFirstPiece(first);
  await first.evaluate(() => window.orbiskSaved());
  await first.close();

  const back = await openGame(kAwayMs);
  const s = await waitForAwayCheck(back);
  const { last, panel } = s.away;
  assert.equal(panel.open, true, `no panel: ${JSON.stringify(s.away)}`);
  assert.equal(last.paidSeconds, kCapSeconds, JSON.stringify(last));
  assert.ok(last.awaySeconds >= kAwayMs / 1000, JSON.stringify(last));
  assert.ok(last.incomePerSecond > 0, 'the piece placed on the first visit earns');
  assert.equal(last.amount, Math.round(last.incomePerSecond * kShare * kCapSeconds * 100) / 100);
  assert.ok(s.money >= last.amount, `the payment is in the money at once (${s.money})`);
  assert.match(panel.amount, /^\+\d/);
  assert.match(panel.note, /paid up to 2 h$/);
  writeFileSync(join(artifacts, 'web-away.png'), await back.screenshot());

  await back.touchscreen.tap(panel.button.x, panel.button.y);
  await back.waitForFunction(() => window.orbiskState().away.panel.open === false, null, { timeout: 5000 });
  assert.equal((await state(back)).away.paidThisRun, last.amount);

  // Straight away, before any write-back could settle: the page keeps the last-seen time across the reload.
  await back.reload();
  await waitForGame(back);
  const again = await waitForAwayCheck(back);
  assert.equal(again.away.paidThisRun, 0, JSON.stringify(again.away));
  assert.equal(again.away.panel.open, false);
  assert.ok(again.money >= s.money, `the payment stayed (${s.money}, then ${again.money})`);
  assert.deepEqual(pageErrors, []);
});
