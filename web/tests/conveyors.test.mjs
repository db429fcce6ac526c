// Browser test of the production line on the phone page: with one piece on
// the board and a few taps, objects drop onto the belts below the tray and
// ride towards the cart, which stands ready at its loading place; the belts
// run faster while the taps come and slow back to rest afterwards (a step per
// frame, so how long that takes follows the page's frame rate, which is low
// under software WebGL), and nothing falls past the destroyer. The phone is
// drawn at 1x here: the belts' push has the frame time in it, so the few
// frames a second software WebGL manages at 3x would fling the objects off
// the line. The screenshot (web-conveyors.png) shows the band between the
// tray and the cards.
//
// The build, the server, the browser and the phone's shape come from lib.mjs.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, browserForTests, state, waitForGame, waitForLevel } from './lib.mjs';

const web = browserForTests();

// One finger through the browser's own touch events, as the game hears them on a phone.
async function finger(cdp, type, to) {
  await cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: to ? [{ x: to.x, y: to.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [] });
}

// Carries the first tray piece to board slot `slotId`.
async function dragTrayPieceTo(p, cdp, slotId) {
  const s = await state(p);
  const tray = s.board.slots.find((slot) => slot.kind === 'table' && slot.full);
  assert.ok(tray, 'no piece on the tray');
  const from = s.screen[tray.id];
  const to = s.carryScreen[slotId];
  await finger(cdp, 'touchStart', from);
  await p.waitForTimeout(200);
  for (let i = 1; i <= 5; i++) {
    await finger(cdp, 'touchMove', { x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5 });
    await p.waitForTimeout(40);
  }
  await p.waitForTimeout(300);
  await finger(cdp, 'touchEnd');
  await p.waitForTimeout(300);
}

test('taps drop objects onto the belts below the tray, which speed up and settle again', async (t) => {
  const context = await web.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
  });
  t.after(() => context.close());
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${web.baseUrl}/orbisk.html`);
  await waitForGame(page);
  await waitForLevel(page);
  await page.waitForFunction(() => window.orbiskState().tray?.levels.some((l) => l !== null), null, { timeout: 10000 });
  const cdp = await context.newCDPSession(page);
  await dragTrayPieceTo(page, cdp, 0);
  // Taps on empty ground between the board and the cards: each ends in a payout round.
  let fastest = 0;
  for (let i = 0; i < 12; i++) {
    await finger(cdp, 'touchStart', { x: 30, y: 40 });
    await finger(cdp, 'touchEnd');
    await page.waitForTimeout(150);
    fastest = Math.max(fastest, ...(await state(page)).conveyors.belts.map((b) => b.speed));
  }
  await cdp.detach();
  const resting = (await state(page)).conveyors.belts[0].defaultSpeed;
  assert.ok(fastest > resting, `the belts never sped up (${fastest})`);
  await page.waitForFunction(() => window.orbiskState().conveyors.objectsMade >= 3, null, { timeout: 20000 });
  // The picture while objects ride the belts.
  await page.waitForFunction(() => window.orbiskState().conveyors.belts.some((b) => b.objects > 0),
    null, { timeout: 20000 });
  writeFileSync(join(artifacts, 'web-conveyors.png'), await page.screenshot());
  await page.waitForFunction(() => window.orbiskState().conveyors.belts.every((b) => b.speed === b.defaultSpeed),
    null, { timeout: 20000 });
  const s = await state(page);
  assert.equal(s.conveyors.belts.length, 2);
  assert.ok(s.conveyors.liveObjects > 0, JSON.stringify(s.conveyors));
  assert.ok(s.conveyors.lowestY > -2, `an object fell past the destroyer: ${JSON.stringify(s.conveyors)}`);
  assert.ok(s.conveyors.depots.some((d) => d.state === 'loading'), JSON.stringify(s.conveyors.depots));
  assert.deepEqual(errors, []);
});
