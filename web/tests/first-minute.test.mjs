// Browser tests of a new player's first minute on the phone page (390 x 844
// CSS pixels at 3x, touch): the "tap to speed up" hint waits until a tap pays
// and the guide's hand is gone; the hand shows the new piece card the first
// time the tray is empty and the card can be paid for; and a purchase that
// raises the other prices shows the rise on every tag on the screen.
// Screenshots of the card hint and of a price rise go to the artifacts.
//
// The build, the server, the browser and the phone come from lib.mjs, the
// finger from touch.mjs, the saved board from saves.mjs.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, browserForTests, phoneContext, state, waitForGame, waitForLevel, watchErrors } from './lib.mjs';
import { carryTrayPiece, openFinger } from './touch.mjs';
import { savedGame, writeJournal } from './saves.mjs';

const session = browserForTests();

// Looks at the page every 100 ms until `check(state)` holds; `each(state)` sees every look first.
async function waitForState(p, check, what, { timeout = 20000, each = null } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await state(p);
    if (each) each(s);
    if (check(s)) return s;
    if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what}: ${JSON.stringify({ ui: { tutorial: s.ui.tutorial, tapHint: s.ui.tapHint }, money: s.money, tray: s.tray })}`);
    await p.waitForTimeout(100);
  }
}

const inside = (pt, r) => pt.x >= r.x && pt.x <= r.x + r.w && pt.y >= r.y && pt.y <= r.y + r.h;
const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });

async function openPhone(journal = null) {
  const context = await phoneContext(session.browser);
  if (journal) {
    const plain = await context.newPage();
    await writeJournal(plain, session.baseUrl, journal);
    await plain.close();
  }
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(`${session.baseUrl}/orbisk.html`);
  await waitForGame(page);
  await waitForLevel(page);
  return { context, page, errors };
}

test('the tap hint waits for a paying line and the hand; the hand then shows the new piece card', { timeout: 120000 }, async () => {
  const { context, page, errors } = await openPhone();
  // Every look while the guide drags or taps: the hint is not on the screen.
  const hintWhileGuiding = [];
  const watch = (s) => {
    if (['drag', 'tap'].includes(s.ui.tutorial.step) && s.ui.tapHint.shown) hintWhileGuiding.push(s.ui.tutorial.step);
  };
  await waitForState(page, (s) => s.ui.tutorial.hand?.motion === 'drag', 'the drag hand', { each: watch });
  for (let i = 0; i < 10; i++) {
    watch(await state(page));
    await page.waitForTimeout(150);
  }
  await carryTrayPiece(page, 0, { hold: 250, rest: 400 });
  await waitForState(page, (s) => s.ui.tutorial.hand?.motion === 'tap', 'the tap hand', { each: watch });
  const finger = await openFinger(page);
  await finger.tap({ x: 195, y: 500 });
  assert.deepEqual(hintWhileGuiding, [], 'the tap hint showed while the guide had the screen');

  // Hand gone, a line pays: three seconds after that tap the hint is back.
  let s = await waitForState(page, (x) => x.ui.tutorial.step === 'card' && x.ui.tapHint.shown, 'the tap hint');
  assert.equal(s.ui.tutorial.hand, null, 'the card is not yet affordable, nothing points');
  assert.ok(s.board.lines.some((line) => line.run !== ''), 'a line pays');

  // Once the money covers the card and the tray is empty, the hand taps the card; the hint makes room.
  s = await waitForState(page, (x) => x.ui.tutorial.hand?.motion === 'tap', 'the hand on the card', { timeout: 60000 });
  const addCard = s.ui.layout.cards[s.cards.findIndex((c) => c.name === 'add')];
  assert.ok(inside(s.ui.tutorial.hand, addCard), `the hand at ${JSON.stringify(s.ui.tutorial.hand)} is not on the card ${JSON.stringify(addCard)}`);
  assert.ok(s.money >= s.cards.find((c) => c.name === 'add').price, 'only once the card can be paid');
  assert.ok(s.tray.levels.every((l) => l === null), 'only while the tray is empty');
  s = await waitForState(page, (x) => !x.ui.tapHint.shown, 'the hint to make room');
  await page.waitForTimeout(300);
  writeFileSync(join(artifacts, 'first-minute-card.png'), await page.screenshot());

  // The card's piece ends the guide, and the hint is free to come back.
  await finger.tap(centre(addCard));
  s = await waitForState(page, (x) => x.ui.tutorial.step === 'done', 'the guide to end');
  assert.ok(s.tray.levels.some((l) => l !== null), 'the card sent a piece');
  await waitForState(page, (x) => x.ui.tapHint.shown, 'the tap hint after the guide', { timeout: 8000 });
  await finger.close();
  assert.deepEqual(errors, []);
  await context.close();
});

test('buying a slot shows the rise of every other price on the screen', async () => {
  // Five lines, each with its first slot open and its first lock on the screen at the first price.
  const board = { rows: ['1####', '1####', '1####', '.####', '.####'], money: 20, speedRank: 0, unlocks: 0 };
  const { context, page, errors } = await openPhone(savedGame(board));
  const before = await waitForState(page, (s) => s.ui.prices.length === 5, 'five price tags');
  const visible = before.unlocks.filter((u) => u.visible);
  assert.equal(new Set(visible.map((u) => u.price)).size, 1, `one first price: ${JSON.stringify(visible)}`);
  const tag = before.ui.prices.find((p) => p.slot === 1);
  const finger = await openFinger(page);
  await finger.tap(centre(tag.badge));
  const rising = await waitForState(page, (s) => s.ui.payoutTexts.filter((t) => t.priceOf !== undefined).length >= 4,
    'the rises over the other tags', { timeout: 5000 });
  await page.waitForTimeout(250);
  writeFileSync(join(artifacts, 'first-minute-price-rise.png'), await page.screenshot());
  const after = await state(page);
  assert.equal(after.unlocks.find((u) => u.slot === 1).unlocked, true, 'the slot was bought');
  for (const old of visible.filter((u) => u.slot !== 1)) {
    const now = after.unlocks.find((u) => u.slot === old.slot);
    const text = rising.ui.payoutTexts.find((t) => t.priceOf === old.slot);
    assert.ok(now.price > old.price, `slot ${old.slot} kept its price`);
    assert.equal(text?.text, `+$${now.price - old.price}`, `slot ${old.slot}: ${JSON.stringify(text)}`);
    // It rises from its own tag: over it on the screen, and no farther aside than the tag is wide.
    const own = rising.ui.prices.find((p) => p.slot === old.slot);
    assert.ok(Math.abs(centre(text.rect).x - centre(own.badge).x) < own.badge.w, `slot ${old.slot}'s rise is not over its tag`);
  }
  assert.equal(rising.ui.payoutTexts.find((t) => t.priceOf === 2), undefined, 'the tag the purchase revealed is news, not a rise');
  await finger.close();
  assert.deepEqual(errors, []);
  await context.close();
});
