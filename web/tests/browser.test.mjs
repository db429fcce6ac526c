// Browser tests of the web build: the page loads, draws, answers
// window.orbiskState(), takes a finger's drag through the browser's touch
// events, and keeps its saves across a reload and a closed tab. Headless
// Chromium as a phone (390 x 844 CSS pixels at 3x, touch), WebGL 2 through
// SwiftShader, the build served from 127.0.0.1.
//
// Every test starts from a browser context of its own (fresh localStorage and
// IndexedDB) and makes the state it needs itself, so the tests hold in any
// order and alone (node --test --test-name-pattern ...).
//
// The build, the server, the browser and the phone's shape come from lib.mjs,
// the finger from touch.mjs.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { artifacts, phoneContext, startBrowser, state, waitForGame, waitForLevel, waitForTrayPiece,
  watchErrors } from './lib.mjs';
import { carryTrayPiece } from './touch.mjs';

let server;
let baseUrl;
let browser;

// Decodes an 8-bit RGB or RGBA PNG (what Chromium writes) into its pixels.
function decodePng(buffer) {
  let pos = 8;
  let width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = x;
      if (filter === 1) v = x + a;
      else if (filter === 2) v = x + b;
      else if (filter === 3) v = x + ((a + b) >> 1);
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

function distinctColours(png) {
  const seen = new Set();
  for (let y = 0; y < png.height; y += 4)
    for (let x = 0; x < png.width; x += 4) {
      const i = (y * png.width + x) * png.channels;
      seen.add((png.pixels[i] << 16) | (png.pixels[i + 1] << 8) | png.pixels[i + 2]);
    }
  return seen.size;
}

async function waitForScene(p, name) {
  await p.waitForFunction((n) => window.orbiskState()?.scene?.name === n, name, { timeout: 30000 });
}

// Carries the first tray piece to board slot `slotId` with a finger that
// holds for 0.2 s on the tray and looks then at what the game has in hand.
// Returns the tray slot and what was carried.
async function dragTrayPieceTo(p, slotId) {
  const { tray, held } = await carryTrayPiece(p, slotId, { whileHeld: async () => (await state(p)).carried });
  return { tray, carried: held };
}

// Waits in the page for the game to save a new amount of money and answers
// it. With `reload`, the page reloads itself right after answering, well
// inside the 150 ms before its write-back to IndexedDB would start.
function nextPayout(p, { reload = false } = {}) {
  return p.evaluate((reloadAfter) => new Promise((resolve, reject) => {
    const start = window.orbiskState().money;
    const until = performance.now() + 15000;
    const check = () => {
      const money = window.orbiskState().money;
      if (money !== start) {
        resolve(money);
        if (reloadAfter) setTimeout(() => location.reload(), 0);
      } else if (performance.now() > until) {
        reject(new Error(`no payout in 15 s (money stays ${start})`));
      } else {
        setTimeout(check, 0);
      }
    };
    check();
  }), reload);
}

// The pieces on the board (not the tray), as slot id and level.
const boardPieces = (s) => s.board.slots.filter((slot) => slot.kind !== 'table' && slot.full)
  .map((slot) => ({ id: slot.id, level: slot.level }));

const journalKeys = (p) => p.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('orbisk-journal:')));

// A new tab of the game's browser context (which keeps the site's storage) with the game
// running; the page's errors are collected in game.errors.
async function openTab(game) {
  const p = await game.context.newPage();
  watchErrors(p, game.errors);
  await p.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(p);
  return p;
}

// The game in a browser context of its own, as on a phone that never ran it:
// { context, page, errors }. The context closes when the test `t` ends.
async function freshGame(t) {
  const context = await phoneContext(browser);
  t.after(() => context.close());
  const game = { context, page: null, errors: [] };
  game.page = await openTab(game);
  return game;
}

// A fresh game with one piece dragged from the tray onto board slot 0, so its line pays.
async function gameWithAPiece(t) {
  const game = await freshGame(t);
  await waitForLevel(game.page);
  await waitForTrayPiece(game.page, 10000);
  await dragTrayPieceTo(game.page, 0);
  assert.ok(boardPieces(await state(game.page)).length > 0, 'the drag left no piece on the board');
  return game;
}

before(async () => {
  ({ server, baseUrl, browser } = await startBrowser());
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('the page draws the game on a full-screen canvas at its drawing scale', async (t) => {
  const { page, errors } = await freshGame(t);
  await waitForScene(page, 'Game');
  await page.waitForFunction(() => window.orbiskState().frames > 30);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
      render: window.orbiskState().render };
  });
  assert.equal(size.cssWidth, 390);
  assert.equal(size.cssHeight, 844);
  // The buffer follows the scale: at most twice the CSS pixels, never fewer than them.
  const { scale, samples, driver } = size.render;
  assert.ok(scale >= 1 && scale <= 2, `scale ${scale}`);
  assert.equal(size.width, Math.round(390 * scale));
  assert.equal(size.height, Math.round(844 * scale));
  // A software driver on a 3x screen: no multisampling.
  assert.match(driver, /SwiftShader/i);
  assert.equal(samples, 1);
  const shot = await page.screenshot();
  writeFileSync(join(artifacts, 'web-game.png'), shot);
  const png = decodePng(shot);
  assert.ok(distinctColours(png) > 8, `the canvas looks blank (${distinctColours(png)} colours)`);
  assert.deepEqual(errors, []);
});

test('the address forces the drawing scale and multisampling', async (t) => {
  const context = await phoneContext(browser);
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(`${baseUrl}/orbisk.html?scale=3&msaa=on`);
  await waitForGame(page);
  await page.waitForFunction(() => window.orbiskState().frames > 30);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, render: window.orbiskState().render };
  });
  assert.deepEqual({ width: size.width, height: size.height }, { width: 390 * 3, height: 844 * 3 });
  assert.equal(size.render.forced, true);
  assert.ok(size.render.samples > 1, `samples ${size.render.samples}`);
  const png = decodePng(await page.screenshot());
  assert.ok(distinctColours(png) > 8, 'the multisampled canvas looks blank');
});

test('window.orbiskState() answers with the state dump and where every slot is on the screen', async (t) => {
  const { page } = await freshGame(t);
  const s = await waitForLevel(page);
  assert.equal(s.scene.name, 'Game');
  assert.equal(s.scene.index, 1);
  assert.ok(s.frames > 0);
  assert.ok(Array.isArray(s.crefs) && s.crefs.length > 0);
  assert.equal(s.targetFrameRate, 60);
  const ids = s.board.slots.map((slot) => String(slot.id)).sort();
  assert.deepEqual(Object.keys(s.screen).sort(), ids);
  assert.deepEqual(Object.keys(s.carryScreen).sort(), ids);
  for (const id of ids) {
    const at = s.screen[id];
    const carry = s.carryScreen[id];
    // CSS pixels of the page, not the 3x drawing buffer.
    assert.ok(at.x > 0 && at.x < 390 && at.y > 0 && at.y < 844, `slot ${id} at ${JSON.stringify(at)}`);
    assert.ok(carry.x > 0 && carry.x < 390 && carry.y < 844, `slot ${id} carried at ${JSON.stringify(carry)}`);
    // A carried piece floats up-screen of the finger, so the finger is below the slot.
    assert.ok(carry.y > at.y, `slot ${id}: finger ${carry.y} is not below the slot ${at.y}`);
  }
});

test('a touch reaches the game without scrolling or zooming the page', async (t) => {
  const { page, errors } = await freshGame(t);
  await waitForScene(page, 'Game');
  await page.touchscreen.tap(195, 600);
  await page.waitForTimeout(200);
  const scroll = await page.evaluate(() => ({ x: window.scrollX, y: window.scrollY, zoom: window.visualViewport.scale }));
  assert.deepEqual(scroll, { x: 0, y: 0, zoom: 1 });
  assert.equal((await page.evaluate(() => window.orbiskState())).scene.name, 'Game');
  assert.deepEqual(errors, []);
});

test('a touch drag carries the first tray piece onto board slot 0', async (t) => {
  const { page, errors } = await freshGame(t);
  await waitForLevel(page);
  await waitForTrayPiece(page, 10000);
  const before = await state(page);
  assert.equal(before.board.slots.find((slot) => slot.id === 0).full, false, 'slot 0 is taken before the drag');
  const { tray, carried } = await dragTrayPieceTo(page, 0);
  // Held for 0.2 s on the tray: the piece is in the finger before it moves.
  assert.deepEqual(carried, { level: tray.level, from: tray.id });
  const after = await state(page);
  writeFileSync(join(artifacts, 'web-drag.png'), await page.screenshot());
  const slot0 = after.board.slots.find((slot) => slot.id === 0);
  assert.equal(slot0.full, true, `slot 0 after the drag: ${JSON.stringify(slot0)}`);
  assert.equal(slot0.level, tray.level);
  assert.equal(after.board.slots.find((slot) => slot.id === tray.id).full, false, 'the tray slot still holds a piece');
  assert.equal(after.carried, null);
  assert.deepEqual(errors, []);
});

test('a reload right after a payout keeps the money and the board', async (t) => {
  const { page, errors } = await gameWithAPiece(t);
  const before = await state(page);
  const placed = boardPieces(before);
  // A tap on the board bounces the lines that hold pieces; the money comes from the next payout.
  await page.touchscreen.tap(before.screen[placed[0].id].x, before.screen[placed[0].id].y);
  const reloaded = page.waitForEvent('load', { timeout: 30000 });
  const paid = await nextPayout(page, { reload: true });
  await reloaded;
  await waitForGame(page);
  const after = await waitForLevel(page);
  // The page may run another frame, and pay again, before it goes: nothing paid may be lost.
  assert.ok(after.money >= paid, `money ${after.money} after the reload, ${paid} paid before it`);
  assert.deepEqual(boardPieces(after), placed);
  // Once written back to IndexedDB, the copy kept for the reload goes: a stale
  // copy would bring old saves back on a later visit.
  await page.evaluate(() => window.orbiskSaved());
  assert.deepEqual(await journalKeys(page), []);
  assert.deepEqual(errors, []);
});

test('a tab closed right after a payout loses nothing', async (t) => {
  const game = await gameWithAPiece(t);
  const placed = boardPieces(await state(game.page));
  const paid = await nextPayout(game.page);
  await game.page.close();
  const page = await openTab(game);
  const after = await waitForLevel(page);
  assert.equal(after.money, paid);
  assert.deepEqual(boardPieces(after), placed);
  assert.deepEqual(game.errors, []);
});

test('saves survive a reload through browser storage', async (t) => {
  const { page, errors } = await freshGame(t);
  await waitForLevel(page); // the game scene has written its first saves
  await page.evaluate(() => window.orbiskSaved());
  assert.ok((await page.evaluate(() => window.orbiskFiles())).includes('/TavelCore.dat'));
  await page.reload();
  await waitForGame(page);
  // Still on the logo: the game scene has not written anything yet, so the
  // file can only have come back from storage.
  const early = await page.evaluate(() => ({ scene: window.orbiskState().scene.name, files: window.orbiskFiles() }));
  assert.equal(early.scene, 'Logo');
  assert.ok(early.files.includes('/TavelCore.dat'), `files after reload: ${early.files.join(', ')}`);
  writeFileSync(join(artifacts, 'web-logo.png'), await page.screenshot());
  assert.deepEqual(errors, []);
});
