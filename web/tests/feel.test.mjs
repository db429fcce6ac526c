// Browser tests of first launch, feedback, sound and settings on the phone
// page (390 x 844 CSS pixels at 3x, touch): a fresh start shows the hand
// dragging the tray's piece onto the first line, a placement moves it on to
// the tap hint and a tap on to the new piece card, and neither the drag nor
// the tap comes back after a reload (first-minute.test.mjs follows the card); the gear opens
// the settings, whose switches survive a reload; switched off, moves play no
// sound and no vibration, switched on they do; sound starts with the first
// touch. Screenshots of the start and of the settings go to the artifacts.
//
// The tests run in order on one page and build on each other.
//
// The build, the server, the browser and the phone's shape come from lib.mjs,
// the finger from touch.mjs.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, framesPass as frames, phoneContext, startBrowser, state, waitForGame,
  waitForLevel as waitForLevelBuilt, watchErrors } from './lib.mjs';
import { carryTrayPiece, drag as dragWithFinger } from './touch.mjs';

let server;
let browser;
let page;
const pageErrors = [];

// Waits for the game scene with its level and answers the state of that frame.
async function waitForLevel(p) {
  await waitForGame(p);
  return waitForLevelBuilt(p);
}

// Waits until `check(state)` holds and answers that state.
async function waitForState(p, check, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await state(p);
    if (check(s)) return s;
    if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what}: ${JSON.stringify(s.ui)}`);
    await p.waitForTimeout(50);
  }
}

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });


// Presses `from`, holds long enough to pick a board piece up, carries it in steps to `to`, lets go.
const kDrag = { hold: 250, rest: 400 };
async function drag(p, from, to) {
  await dragWithFinger(p, from, to, kDrag);
  await frames(p);
}

// Carries the first tray piece over board slot `slotId`.
async function dragTrayPieceTo(p, slotId) {
  await waitForState(p, (x) => x.tray.levels.some((l) => l !== null), 'a piece on the tray');
  await carryTrayPiece(p, slotId, kDrag);
  await frames(p);
}

async function tapControl(p, name) {
  const s = await state(p);
  const rect = s.ui.controls[name];
  assert.ok(rect, `the ${name} control is not on the screen: ${JSON.stringify(s.ui.controls)}`);
  const at = centre(rect);
  await p.touchscreen.tap(at.x, at.y);
  await frames(p);
}

before(async () => {
  let baseUrl;
  ({ server, baseUrl, browser } = await startBrowser());
  const context = await phoneContext(browser);
  page = await context.newPage();
  watchErrors(page, pageErrors);
  await page.goto(`${baseUrl}/orbisk.html`);
  await waitForLevel(page);
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('a fresh start shows a hand carrying the tray piece onto the first line', async () => {
  const s = await waitForState(page, (x) => x.ui.tutorial.hand?.motion === 'drag', 'the hand');
  assert.equal(s.ui.tutorial.step, 'drag');
  assert.equal(s.ui.sounds.output, 'waiting', 'no sound before the first touch');
  // Half way through its carry the hand is between the tray and the first line: that is the picture.
  const tray = s.board.slots.find((slot) => slot.kind === 'table' && slot.full);
  const from = s.screen[tray.id], to = s.carryScreen[0];
  const mid = await waitForState(page, (x) => {
    const h = x.ui.tutorial.hand;
    return h && h.y < from.y - 0.4 * (from.y - to.y) && h.y > to.y + 0.2 * (from.y - to.y);
  }, 'the hand half way up');
  assert.ok(Math.abs(mid.ui.tutorial.hand.x - (from.x + to.x) / 2) < 60, JSON.stringify(mid.ui.tutorial.hand));
  writeFileSync(join(artifacts, 'feel-start.png'), await page.screenshot());
  // It loops: later it is back on the tray piece.
  await waitForState(page, (x) => {
    const h = x.ui.tutorial.hand;
    return h && Math.hypot(h.x - from.x, h.y - from.y) < 8;
  }, 'the hand back on the tray piece');
  assert.deepEqual(pageErrors, []);
});

test('placing the piece moves the guide to a tap over its line, and a tap on to the card', async () => {
  await dragTrayPieceTo(page, 0);
  let s = await state(page);
  assert.equal(s.board.slots.find((slot) => slot.id === 0).full, true, 'the piece is on the first line');
  assert.notEqual(s.ui.sounds.output, 'waiting', 'the first touch started the sound');
  assert.deepEqual(s.ui.sounds.recent.filter((e) => e !== 'payout'), ['pickUp', 'place']);
  assert.equal(s.haptics.last, 'soft');
  s = await waitForState(page, (x) => x.ui.tutorial.hand?.motion === 'tap', 'the tap hint');
  assert.equal(s.ui.tutorial.step, 'tap');
  const over = s.screen[0];
  assert.ok(Math.hypot(s.ui.tutorial.hand.x - over.x, s.ui.tutorial.hand.y - over.y) < 12,
    `the hint taps over the paying line: ${JSON.stringify(s.ui.tutorial.hand)} vs ${JSON.stringify(over)}`);
  await page.touchscreen.tap(195, 500);
  s = await waitForState(page, (x) => x.ui.tutorial.step === 'card', 'the card step');
  assert.equal(s.ui.tutorial.hand, null, 'the card cannot be paid yet');
  assert.deepEqual(pageErrors, []);
});

test('after a reload the drag and the tap never come back', async () => {
  await page.evaluate(() => window.orbiskSaved());
  await page.reload();
  await waitForLevel(page);
  for (let i = 0; i < 10; i++) {
    const { step, hand } = (await state(page)).ui.tutorial;
    assert.equal(step, 'card');
    assert.ok(hand === null || hand.motion === 'tap', `the hand ${JSON.stringify(hand)}`);
    await page.waitForTimeout(100);
  }
});

test('the gear opens the settings, and the switches survive a reload', async () => {
  await tapControl(page, 'settings');
  let s = await waitForState(page, (x) => x.ui.panels.settings, 'the settings to open');
  assert.deepEqual(s.ui.switches, { sound: true, vibration: true });
  // One thumb: every control of the sheet lies in the lower half of the screen.
  for (const name of ['sound', 'vibration', 'help', 'close'])
    assert.ok(s.ui.controls[name].y > 844 / 2, `${name} at ${JSON.stringify(s.ui.controls[name])}`);
  await page.waitForTimeout(300);
  writeFileSync(join(artifacts, 'feel-settings.png'), await page.screenshot());
  await tapControl(page, 'help');
  s = await waitForState(page, (x) => x.ui.panels.help, 'the help card');
  writeFileSync(join(artifacts, 'feel-help.png'), await page.screenshot());
  await tapControl(page, 'back');
  await tapControl(page, 'sound');
  await tapControl(page, 'vibration');
  s = await state(page);
  assert.deepEqual(s.ui.switches, { sound: false, vibration: false });
  await tapControl(page, 'close');
  assert.equal((await state(page)).ui.panels.settings, false);

  await page.evaluate(() => window.orbiskSaved());
  await page.reload();
  s = await waitForLevel(page);
  assert.deepEqual(s.ui.switches, { sound: false, vibration: false });
  assert.equal(s.ui.sounds.enabled, false);
  assert.deepEqual(pageErrors, []);
});

test('switched off, moves play no sound and no vibration; switched on, they do', async () => {
  const before = await waitForState(page, (x) => x.tray.levels.some((l) => l !== null), 'the start-up piece');
  await dragTrayPieceTo(page, 5);
  let s = await state(page);
  assert.ok(s.board.slots.find((slot) => slot.id === 5).full, 'the piece was placed');
  assert.equal(s.ui.sounds.count, before.ui.sounds.count, `sounds: ${JSON.stringify(s.ui.sounds)}`);
  assert.equal(s.haptics.count, before.haptics.count);

  await tapControl(page, 'settings');
  await tapControl(page, 'sound');
  await tapControl(page, 'vibration');
  await tapControl(page, 'close');
  const on = await state(page);
  assert.deepEqual(on.ui.switches, { sound: true, vibration: true });
  // A board piece moved to another line: placed again, with sound and a tap.
  await drag(page, on.screen[5], on.carryScreen[10]);
  s = await state(page);
  assert.ok(s.board.slots.find((slot) => slot.id === 10).full, 'the piece moved');
  assert.ok(s.ui.sounds.count > on.ui.sounds.count, `sounds: ${JSON.stringify(s.ui.sounds)}`);
  assert.ok(s.ui.sounds.recent.includes('place'));
  assert.ok(s.haptics.count > on.haptics.count);
  assert.deepEqual(pageErrors, []);
});
