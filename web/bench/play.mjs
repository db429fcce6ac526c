// Plays the phone page as a new player would, for as long as asked, and
// takes pictures along the way: 390 x 844 CSS pixels at 3x with touch, a
// finger at human pace (drags of 350 to 600 ms, at most about two taps a
// second), from a fresh profile. It follows the tutorial's hand, merges tray
// pairs, fills open slots, buys the cheapest price tag it can afford and the
// cards, collects earnings while away and moves on when a board is complete.
//
// A way to look at the game, not a test: it prints what it did each minute
// (money, level, stars, purchases, what the belts made) and saves
// screenshots to the artifacts folder (web/test-results by default).
//
//   ORBISK_WEB_DIR=build/web node web/bench/play.mjs [--minutes 15] [--shots 1,5,15]

import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, phoneContext, startBrowser, state, waitForGame, watchErrors } from '../tests/lib.mjs';
import { openFinger } from '../tests/touch.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const minutes = Number(option('--minutes', '15'));
const shots = option('--shots', '1,5,15').split(',').map(Number);
// A person's pace: a decision every so often, a tap twice a second in between.
const kThinkMs = 1800;
const kTapMs = 450;
const kDragMs = [350, 600];

const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });

const { server, baseUrl, browser } = await startBrowser();
const context = await phoneContext(browser);
const page = await context.newPage();
const errors = watchErrors(page);
await page.goto(`${baseUrl}/orbisk.html`);
await waitForGame(page);
const finger = await openFinger(page);
const drag = (from, to) => {
  const ms = kDragMs[0] + Math.random() * (kDragMs[1] - kDragMs[0]);
  return finger.drag(from, to, { hold: ms * 0.4, steps: 6, settle: ms * 0.3, rest: 200 });
};

const start = Date.now();
const elapsed = () => (Date.now() - start) / 60000;
let nextThink = 0, nextTap = 0, nextShot = 0, nextLog = 1;
const done = { drags: 0, merges: 0, slots: 0, cards: 0, taps: 0, levels: 0, collects: 0 };
while (elapsed() < minutes) {
  const s = await state(page);
  if (!s?.board || !s.ui) {
    await page.waitForTimeout(200);
    continue;
  }
  const t = elapsed();
  if (nextShot < shots.length && t >= shots[nextShot]) {
    writeFileSync(join(artifacts, `play-minute-${shots[nextShot]}.png`), await page.screenshot());
    nextShot++;
  }
  if (t >= nextLog) {
    console.log(`minute ${nextLog}: level ${s.level.currentLevelIndex + 1}, money ${s.money}, stars ` +
      `${s.lasting?.stars ?? 0}, slots ${s.unlockCounter}, cards ${s.cards.map((c) => c.rank).join('/')}, ` +
      `belts made ${s.conveyors?.objectsMade ?? '?'}, ${JSON.stringify(done)}`);
    nextLog++;
  }
  const now = Date.now();
  if (s.away?.panel?.open && s.away.panel.button) {
    await finger.tap(s.away.panel.button);
    done.collects++;
  } else if (s.level?.panelShown && s.level.panelButton) {
    await page.waitForTimeout(1500); // a moment to enjoy it
    writeFileSync(join(artifacts, `play-complete-${done.levels + 1}.png`), await page.screenshot());
    await finger.tap(s.level.panelButton);
    done.levels++;
  } else if (now >= nextThink) {
    nextThink = now + kThinkMs;
    const slots = s.board.slots;
    const tray = slots.filter((slot) => slot.kind === 'table' && slot.full);
    const pair = tray.find((a) => tray.some((b) => b !== a && b.level === a.level && a.level < 9));
    const open = slots.filter((slot) => slot.kind !== 'table' && slot.unlocked && !slot.full)
      .sort((a, b) => a.index - b.index || a.line - b.line);
    const lock = s.ui.prices.map((p) => ({ ...p, price: s.unlocks.find((u) => u.slot === p.slot)?.price ?? Infinity }))
      .sort((a, b) => a.price - b.price)[0];
    const cards = s.ui.layout.cards;
    if (pair) {
      await drag(s.screen[pair.id], s.carryScreen[tray.find((b) => b !== pair && b.level === pair.level).id]);
      done.merges++;
    } else if (tray.length > 0 && open.length > 0) {
      await drag(s.screen[tray[tray.length - 1].id], s.carryScreen[open[0].id]);
      done.drags++;
    } else if (lock && s.money >= lock.price) {
      await finger.tap(centre(lock.badge));
      done.slots++;
    } else if (cards?.[1] && s.cards[1] && !s.cards[1].maxed && s.money >= s.cards[1].price) {
      await finger.tap(centre(cards[1]));
      done.cards++;
    } else if (cards?.[0] && s.cards[0] && !s.cards[0].maxed && s.money >= s.cards[0].price) {
      await finger.tap(centre(cards[0]));
      done.cards++;
    }
  } else if (now >= nextTap) {
    nextTap = now + kTapMs;
    const slots = s.board.slots;
    const row0 = slots.find((slot) => slot.line === 0 && slot.index === 1);
    const row1 = slots.find((slot) => slot.line === 1 && slot.index === 1);
    if (row0 && row1) {
      await finger.tap({ x: (s.screen[row0.id].x + s.screen[row1.id].x) / 2, y: (s.screen[row0.id].y + s.screen[row1.id].y) / 2 });
      done.taps++;
    }
  }
  await page.waitForTimeout(60);
}
writeFileSync(join(artifacts, 'play-end.png'), await page.screenshot());
console.log(`end: ${JSON.stringify(done)}; page errors: ${errors.length ? errors.join(' | ') : 'none'}`);
await finger.close();
await browser.close();
server.kill();
