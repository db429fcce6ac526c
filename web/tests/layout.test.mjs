// Browser tests of the page's layout: the board fills the space between the
// money bar and the cards on phones and tablets, its rows stand evenly, every
// text is at least 12 CSS pixels and every price inside its badge, no badge
// touches a multiplier disc, the settings gear keeps to the top bar, the bars
// keep clear of a notch, a phone on its side is asked to turn, and over a
// minute of busy play on a small phone, a large one and a tablet no rising
// text ever covers a piece, nor is drawn under 12 CSS px while it can be read.
//
// The checks read window.orbiskState().ui (src/app/UiDump.h): the screen
// rectangles of the texts, digits, badges and discs in CSS pixels. Busy boards come
// from saves written with orbisk-save and laid into the page's storage, as a
// returning player's would be (savedGame in saves.mjs). Screenshots of every layout go to
// the artifacts folder (lib.mjs); look at them.
//
//   ORBISK_BUSY_SECONDS   length of the busy play (default 60)
//   ORBISK_BUSY_FRESH     set: the busy play starts from a new game instead of a busy board

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, startBrowser, state, waitForGame, watchErrors } from './lib.mjs';
import { savedGame, writeJournal } from './saves.mjs';
import { openFinger } from './touch.mjs';

const busySeconds = Number(process.env.ORBISK_BUSY_SECONDS ?? 60);
const busyFresh = Boolean(process.env.ORBISK_BUSY_FRESH);
// The smallest text anyone should have to read, in CSS pixels.
const kLeastText = 12;
// Portrait phones from the smallest to the largest, and a tablet. Software WebGL draws
// slowly, and the other browser tests run beside these: two device pixels a CSS pixel,
// but for the 390x844 phone the README's picture comes from.
const kPortraits = [
  { width: 320, height: 568, scale: 2 },
  { width: 390, height: 844, scale: 3 },
  { width: 430, height: 932, scale: 2 },
  { width: 768, height: 1024, scale: 2 },
];

let server;
let baseUrl;
let browser;

// A board well into a game: long runs, group dots, a complete line, prices of four figures.
const kMidGame = { rows: ['3456#', '2891#', '55.##', '12###', '98765'], money: 900, speedRank: 3, unlocks: 12 };
// Late in the first board: every line full up to its last slot, whose price is as wide as a price
// gets ("$56.0M"), right beside the line's multiplier disc.
const kLateGame = { rows: ['9876#', '8765#', '7654#', '6543#', '5432#'], money: 5, speedRank: 3, unlocks: 16 };
// The same on the second board, six slots a line: the widest board, bound by the width of a phone.
const kLateSixGame = { rows: ['98765#', '87654#', '76543#', '65432#', '54321#'], money: 5, speedRank: 3, unlocks: 17, level: 1 };
// Every line pays, the pulse at full speed.
const kBusyGame = { rows: ['34567', '2891.', '5555.', '123..', '98765'], money: 4000, speedRank: 7, unlocks: 18 };

// A page of a fresh browser profile at `viewport`, with `journal` (a savedGame) in its storage.
async function openGame(viewport, { journal = null, touch = true, insets = null } = {}) {
  const context = await browser.newContext({
    viewport: { width: viewport.width, height: viewport.height }, deviceScaleFactor: viewport.scale ?? 2,
    isMobile: touch, hasTouch: touch,
  });
  if (journal) {
    const plain = await context.newPage();
    await writeJournal(plain, baseUrl, journal);
    await plain.close();
  }
  const page = await context.newPage();
  const errors = watchErrors(page);
  if (insets) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: 0, right: 0, ...insets } });
  }
  await page.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(page);
  return { context, page, errors };
}

// The level with its first pieces in place and the tap hint shown (it comes after 3 s without a touch).
async function settledLevel(page) {
  await page.waitForFunction(() => {
    const s = window.orbiskState();
    return s?.scene?.name === 'Game' && s.board !== null && s.tray?.levels.some((l) => l !== null);
  }, null, { timeout: 60000 });
  await page.waitForTimeout(4000);
  return state(page);
}

const right = (r) => r.x + r.w;
const bottom = (r) => r.y + r.h;
const overlaps = (a, b) => a.x < right(b) && b.x < right(a) && a.y < bottom(b) && b.y < bottom(a);
const shrunk = (r, by) => ({ x: r.x + by, y: r.y + by, w: r.w - 2 * by, h: r.h - 2 * by });
// How far two boxes may touch before they overlap, CSS pixels.
const kTouch = 1;
const inside = (r, box) => r.x >= box.x && r.y >= box.y && right(r) <= right(box) && bottom(r) <= bottom(box);

// Everything the layout promises, on one settled page.
function checkLayout(s, viewport, label) {
  const { ui } = s;
  const bar = ui.layout.moneyBar;
  const cardTop = Math.min(...ui.layout.cards.map((c) => c.y));
  const boardSlots = s.board.slots.filter((slot) => slot.kind !== 'table');
  const points = boardSlots.map((slot) => s.screen[slot.id]).concat(s.board.slots.filter((slot) => slot.kind === 'table').map((slot) => s.screen[slot.id]));
  const marks = ui.texts.filter((t) => t.world).map((t) => t.rect).concat(ui.digits.map((d) => d.rect));

  // Between the bars and on the screen, and filling the space one way or the other.
  for (const r of marks) {
    assert.ok(r.y >= bottom(bar) && bottom(r) <= cardTop, `${label}: a mark at ${JSON.stringify(r)} is outside ${bottom(bar)}..${cardTop}`);
    assert.ok(r.x >= 0 && right(r) <= viewport.width, `${label}: a mark at ${JSON.stringify(r)} is off the screen`);
  }
  const top = Math.min(...marks.map((r) => r.y)), low = Math.max(...points.map((p) => p.y));
  const leftmost = Math.min(...marks.map((r) => r.x)), rightmost = Math.max(...marks.map(right));
  const tall = (low - top) / (cardTop - bottom(bar)), wide = (rightmost - leftmost) / viewport.width;
  // (The lane over the top line, the production line below the tray and the tap hint's strip take
  // the rest: the belts and their cart are framed with the board, a band of about a sixth.)
  assert.ok(tall > 0.5 || wide > 0.8, `${label}: the board fills ${Math.round(tall * 100)} % of the height, ${Math.round(wide * 100)} % of the width`);

  // Rows evenly spaced, slots evenly spaced along each row.
  const lines = [...new Set(boardSlots.map((slot) => slot.line))].sort((a, b) => a - b);
  const rowY = lines.map((l) => {
    const ys = boardSlots.filter((slot) => slot.line === l).map((slot) => s.screen[slot.id].y);
    return ys.reduce((a, b) => a + b) / ys.length;
  });
  for (let i = 2; i < rowY.length; i++) {
    const a = rowY[i - 1] - rowY[i - 2], b = rowY[i] - rowY[i - 1];
    assert.ok(Math.abs(b - a) / a < 0.12, `${label}: rows ${i - 2}..${i} are ${a.toFixed(1)} and ${b.toFixed(1)} px apart`);
  }
  for (const l of lines) {
    const xs = boardSlots.filter((slot) => slot.line === l).sort((a, b) => a.index - b.index).map((slot) => s.screen[slot.id].x);
    const gaps = xs.slice(1).map((x, i) => x - xs[i]);
    for (const g of gaps)
      assert.ok(Math.abs(g - gaps[0]) / gaps[0] < 0.03, `${label}: line ${l} has slot gaps ${gaps.map((v) => v.toFixed(1)).join(', ')}`);
  }

  // One multiplier point per line, past its last slot.
  const multipliers = ui.texts.filter((t) => t.world && /^X\d/.test(t.text));
  assert.equal(multipliers.length, lines.length, `${label}: ${multipliers.length} multiplier labels`);
  for (const l of lines) {
    const lastX = Math.max(...boardSlots.filter((slot) => slot.line === l).map((slot) => s.screen[slot.id].x));
    const y = rowY[l];
    const own = multipliers.find((m) => Math.abs(m.rect.y + m.rect.h / 2 - y) < (rowY[1] - rowY[0]) / 2);
    assert.ok(own && own.rect.x > lastX, `${label}: line ${l}'s multiplier is not past its last slot`);
  }

  // Big enough to read, and prices inside their badges.
  for (const t of ui.texts)
    assert.ok(t.px >= kLeastText, `${label}: "${t.text}" is ${t.px.toFixed(1)} px`);
  for (const p of ui.prices) {
    assert.ok(p.text.startsWith('$'), `${label}: price "${p.text}"`);
    assert.ok(inside(p.rect, p.badge), `${label}: "${p.text}" at ${JSON.stringify(p.rect)} spills out of its badge ${JSON.stringify(p.badge)}`);
    // The badge widens over the slots still to buy, never over a piece, and keeps off the multiplier discs.
    for (const d of ui.digits)
      assert.ok(!overlaps(p.badge, d.rect), `${label}: the badge of "${p.text}" covers the ${d.level} in slot ${d.slot}`);
    for (const disc of ui.discs)
      assert.ok(!overlaps(p.badge, disc.rect), `${label}: the badge of "${p.text}" at ${JSON.stringify(p.badge)} touches line ${disc.line}'s disc at ${JSON.stringify(disc.rect)}`);
  }
  assert.equal(ui.discs.length, lines.length, `${label}: ${ui.discs.length} multiplier discs`);

  // The settings gear has the top bar's corner to itself: on the screen, above the framed board
  // (the production line and its cart included) and clear of the money bar and the cards.
  const g = ui.controls.settings;
  assert.ok(g, `${label}: no settings gear`);
  const gear = { x: g.x, y: g.y, w: g.width, h: g.height };
  assert.ok(gear.x >= 0 && right(gear) <= viewport.width && gear.y >= 0, `${label}: the gear at ${JSON.stringify(gear)} is off the screen`);
  assert.ok(bottom(gear) <= ui.layout.space.y, `${label}: the gear reaches ${bottom(gear)}, into the board's space from ${ui.layout.space.y}`);
  for (const [what, r] of [['money bar', bar], ...ui.layout.cards.map((c) => ['card', c])])
    assert.ok(!overlaps(gear, r), `${label}: the gear at ${JSON.stringify(gear)} covers the ${what} at ${JSON.stringify(r)}`);
}

before(async () => {
  ({ server, baseUrl, browser } = await startBrowser());
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('on every portrait phone and on a tablet the board fills the space between the bars', async () => {
  const mid = savedGame(kMidGame), late = savedGame(kLateGame), six = savedGame(kLateSixGame);
  for (const viewport of kPortraits) {
    const label = `${viewport.width}x${viewport.height}`;
    for (const [kind, saves] of [['new', null], ['mid', mid], ['late', late], ['six', six]]) {
      const { context, page, errors } = await openGame(viewport, { journal: saves });
      const s = await settledLevel(page);
      writeFileSync(join(artifacts, `layout-${label}-${kind}.png`), await page.screenshot());
      const canvas = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width);
      assert.equal(canvas, viewport.width, `${label}: a touch screen held upright gets the whole width`);
      checkLayout(s, viewport, `${label} ${kind}`);
      if (kind === 'mid') assert.ok(s.ui.prices.some((p) => p.text.length >= 5), `${label}: no long price to look at`);
      // A price of six characters ("$56.0M", "$138M" is one less) is as wide as a tag gets.
      if (kind === 'late') assert.ok(s.ui.prices.some((p) => p.text.length >= 5 && p.text.endsWith('M')), `${label}: no widest price to look at`);
      if (kind === 'six') {
        assert.equal(s.level.currentLevelIndex, 1, `${label}: not on the second board`);
        assert.ok(s.ui.prices.some((p) => p.text.length >= 5 && p.text.endsWith('M')), `${label}: no widest price to look at`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    }
  }
});

test('the money bar and the cards keep clear of a notch and a home indicator', async () => {
  const viewport = { width: 390, height: 844, scale: 2 };
  const { context, page } = await openGame(viewport, { insets: { top: 47, bottom: 34 } });
  const s = await settledLevel(page);
  writeFileSync(join(artifacts, 'layout-390x844-notch.png'), await page.screenshot());
  assert.ok(s.ui.layout.moneyBar.y >= 47, `money bar at ${s.ui.layout.moneyBar.y}`);
  for (const card of s.ui.layout.cards) assert.ok(bottom(card) <= 844 - 34, `a card reaches ${bottom(card)}`);
  checkLayout(s, viewport, 'notched 390x844');
  await context.close();
});

test('a phone on its side asks to be turned; a desktop window keeps the portrait column', async () => {
  const phone = await openGame({ width: 844, height: 390, scale: 2 });
  writeFileSync(join(artifacts, 'layout-844x390.png'), await phone.page.screenshot());
  const cover = await phone.page.evaluate(() => {
    const turn = document.getElementById('turn');
    const box = turn.getBoundingClientRect();
    return { shown: getComputedStyle(turn).display !== 'none', width: box.width, height: box.height, text: turn.textContent };
  });
  assert.deepEqual({ shown: cover.shown, width: cover.width, height: cover.height }, { shown: true, width: 844, height: 390 });
  assert.match(cover.text, /Turn your phone/);
  await phone.context.close();

  const desktop = await openGame({ width: 1280, height: 720, scale: 1 }, { touch: false });
  await settledLevel(desktop.page);
  writeFileSync(join(artifacts, 'layout-1280x720-desktop.png'), await desktop.page.screenshot());
  const page = await desktop.page.evaluate(() => ({
    turn: getComputedStyle(document.getElementById('turn')).display,
    canvas: document.getElementById('canvas').getBoundingClientRect().toJSON(),
  }));
  assert.equal(page.turn, 'none');
  assert.equal(Math.round(page.canvas.width), 405, 'a 9:16 column as tall as the window');
  assert.equal(Math.round(page.canvas.x), Math.round((1280 - 405) / 2), 'in the middle');
  await desktop.context.close();
});

// A player who taps several times a second and keeps the board growing: every
// few seconds it merges equal tray pieces, puts a tray piece at the end of the
// shortest line, buys a slot, a piece or speed when the money allows, and
// goes on to the next level when the board is complete.
async function playBusy(page, seconds, onSample) {
  const finger = await openFinger(page);
  const tap = (at) => finger.tap(at);
  // Quicker than a first player's drag: four steps, a short wait before letting go, none after.
  const drag = (from, to) => finger.drag(from, to, { steps: 4, settle: 150, rest: 0 });
  const start = Date.now();
  let nextMove = 0;
  while (Date.now() - start < seconds * 1000) {
    const s = await state(page);
    // Between two levels there is no board for a moment.
    if (!s.board || !s.ui) {
      await page.waitForTimeout(100);
      continue;
    }
    await onSample(s, (Date.now() - start) / 1000);
    // A complete board: on to the next level, as a player would.
    if (s.level?.panelShown && s.level.panelButton) {
      await tap(s.level.panelButton);
      await page.waitForTimeout(500);
      continue;
    }
    const slots = s.board.slots;
    // Taps go between the first two lines, away from pieces and buttons.
    const row0 = slots.find((slot) => slot.line === 0 && slot.index === 2), row1 = slots.find((slot) => slot.line === 1 && slot.index === 2);
    await tap({ x: (s.screen[row0.id].x + s.screen[row1.id].x) / 2, y: (s.screen[row0.id].y + s.screen[row1.id].y) / 2 });
    if (Date.now() - start > nextMove) {
      nextMove = Date.now() - start + 1500;
      const tray = slots.filter((slot) => slot.kind === 'table');
      const pieces = tray.filter((slot) => slot.full);
      const pair = pieces.find((a) => pieces.some((b) => b !== a && b.level === a.level && a.level < 9));
      const open = slots.filter((slot) => slot.kind !== 'table' && slot.unlocked && !slot.full);
      // A complete board hides the cards behind its panel.
      const cards = s.ui.layout.cards;
      const lock = s.ui.prices.map((p) => ({ ...p, price: s.unlocks.find((u) => u.slot === p.slot)?.price ?? Infinity }))
        .sort((a, b) => a.price - b.price)[0];
      if (pair) {
        await drag(s.screen[pair.id], s.carryScreen[pieces.find((b) => b !== pair && b.level === pair.level).id]);
      } else if (pieces.length > 0 && open.length > 0) {
        const target = open.sort((a, b) => a.index - b.index || a.line - b.line)[0];
        await drag(s.screen[pieces[pieces.length - 1].id], s.carryScreen[target.id]);
      } else if (lock && s.money >= lock.price) {
        await tap({ x: lock.badge.x + lock.badge.w / 2, y: lock.badge.y + lock.badge.h / 2 });
      } else if (cards[1] && s.cards[1] && !s.cards[1].maxed && s.money >= s.cards[1].price) {
        await tap({ x: cards[1].x + cards[1].w / 2, y: cards[1].y + cards[1].h / 2 });
      } else if (cards[0] && s.cards[0] && !s.cards[0].maxed && s.money >= s.cards[0].price) {
        await tap({ x: cards[0].x + cards[0].w / 2, y: cards[0].y + cards[0].h / 2 });
      }
    }
    await page.waitForTimeout(100);
  }
  await finger.close();
}

// The busy play on the smallest phone, the README's phone and a tablet: the lane between two lines is
// narrowest on the first and widest (in screen terms) on the last.
const kBusyScreens = [
  { width: 320, height: 568, scale: 2 },
  { width: 390, height: 844, scale: 2 },
  { width: 768, height: 1024, scale: 2 },
];

for (const viewport of kBusyScreens) {
  const label = `${viewport.width}x${viewport.height}`;
  test(`over a minute of busy play on ${label} no rising text covers a piece or shrinks out of reading`, { timeout: (busySeconds + 120) * 1000 }, async () => {
    // At two device pixels a CSS pixel: software WebGL keeps up with a finger tapping several times a second.
    const { context, page, errors } = await openGame(viewport, { journal: busyFresh ? null : savedGame(kBusyGame) });
    await settledLevel(page);
    let samples = 0, withTexts = 0, most = 0, nextShot = 0;
    await playBusy(page, busySeconds, async (s, t) => {
      samples++;
      const texts = s.ui.payoutTexts;
      if (texts.length > 0) withTexts++;
      most = Math.max(most, texts.length);
      // Legible: no payout text lands on another one that can still be seen, and no rising text that can
      // still be read is drawn smaller than the least text (it fades instead). (A price's rise keeps off the
      // pieces like the rest, but may pass a payout text of its lane.)
      const seen = texts.filter((text) => text.alpha > 0.1 && text.priceOf === undefined);
      for (let i = 0; i < seen.length; i++)
        for (let j = i + 1; j < seen.length; j++)
          if (overlaps(seen[i].rect, seen[j].rect)) {
            writeFileSync(join(artifacts, `busy-${label}-stacked.png`), await page.screenshot());
            assert.fail(`${label} at ${t.toFixed(1)} s "${seen[i].text}" and "${seen[j].text}" lie over each other: ${JSON.stringify([seen[i], seen[j]])}`);
          }
      for (const text of texts)
        if (text.alpha > 0.5 && text.px < kLeastText) {
          writeFileSync(join(artifacts, `busy-${label}-small.png`), await page.screenshot());
          assert.fail(`${label} at ${t.toFixed(1)} s "${text.text}" is ${text.px.toFixed(1)} px at alpha ${text.alpha.toFixed(2)}`);
        }
      // A piece's box is the box around a rounded tile, whose corners are empty: boxes that touch by less
      // than a pixel are a text beside a piece, not over it.
      for (const text of texts)
        for (const digit of s.ui.digits)
          if (!digit.carried && overlaps(text.rect, shrunk(digit.piece ?? digit.rect, kTouch))) {
            writeFileSync(join(artifacts, `busy-${label}-covered.png`), await page.screenshot());
            assert.fail(`${label} at ${t.toFixed(1)} s "${text.text}" at ${JSON.stringify(text.rect)} covers the ${digit.level} in slot ${digit.slot} at ${JSON.stringify(digit.piece ?? digit.rect)}`);
          }
      if (t >= nextShot) {
        writeFileSync(join(artifacts, `busy-${label}-${Math.round(nextShot)}s.png`), await page.screenshot());
        nextShot += 60;
      }
    });
    writeFileSync(join(artifacts, `busy-${label}-${busySeconds}s-end.png`), await page.screenshot());
    const end = await state(page);
    assert.ok(samples > busySeconds, `only ${samples} looks at the board`);
    if (!busyFresh) {
      assert.ok(withTexts > samples / 2, `rising texts in only ${withTexts} of ${samples} looks: not busy`);
      // The saved board may be completed and left for the next level, which starts empty.
      if (end.level.currentLevelIndex === 0)
        assert.ok(end.board.lines.every((line) => line.run !== ''), 'a line stopped paying');
    }
    console.log(`# busy play on ${label}: ${samples} looks, rising texts in ${withTexts}, at most ${most} at once, money ${end.money}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
