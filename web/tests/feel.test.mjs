// Browser tests of first launch, feedback, sound and settings on the phone
// page (390 x 844 CSS pixels at 3x, touch): a fresh start shows the hand
// dragging the tray's piece onto the first line, a placement moves it on to
// the tap hint and a tap ends it for good, across reloads; the gear opens
// the settings, whose switches survive a reload; switched off, moves play no
// sound and no vibration, switched on they do; sound starts with the first
// touch. Screenshots of the start and of the settings go to the artifacts.
//
// The tests run in order on one page and build on each other.
//
//   ORBISK_WEB_DIR   folder with orbisk.html (default ../build/web)
//   ORBISK_ARTIFACTS where screenshots go (default ../test-results)
//   CHROMIUM         the browser (default: chromium on PATH)

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.ORBISK_WEB_DIR ?? join(here, '..', '..', 'build', 'web'));
const artifacts = resolve(process.env.ORBISK_ARTIFACTS ?? join(here, '..', 'test-results'));

let server;
let browser;
let page;
const pageErrors = [];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (install Debian chromium or set CHROMIUM)');
}

function startServer(dir) {
  return new Promise((resolveUrl, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'], { cwd: dir });
    child.on('error', reject);
    child.stdout.on('data', (chunk) => {
      const m = /port (\d+)/.exec(String(chunk));
      if (m) resolveUrl({ child, url: `http://127.0.0.1:${m[1]}` });
    });
    setTimeout(() => reject(new Error('http.server did not start')), 10000).unref();
  });
}

const state = (p) => p.evaluate(() => window.orbiskState());

// Waits for the game scene with its level and answers the state of that frame.
async function waitForLevel(p) {
  await p.waitForFunction(() => document.body.dataset.orbisk === 'running' || document.body.dataset.orbisk === 'failed',
    null, { timeout: 60000 });
  assert.equal(await p.evaluate(() => document.body.dataset.orbisk), 'running');
  const handle = await p.waitForFunction(() => {
    const s = window.orbiskState();
    return s?.scene?.name === 'Game' && s.board !== null && s.tray !== null ? s : null;
  }, null, { timeout: 30000, polling: 'raf' });
  return handle.jsonValue();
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

// Waits for `count` more game frames: SwiftShader draws the 3x page slowly, and a touch counts once
// a frame has seen it.
async function frames(p, count = 3) {
  const start = (await state(p)).frames;
  await p.waitForFunction((n) => window.orbiskState().frames >= n, start + count, { timeout: 15000 });
}

// One finger through the browser's own touch events, as on a phone.
async function finger(cdp, type, to) {
  await cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: to ? [{ x: to.x, y: to.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [] });
}

// Presses `from`, holds long enough to pick a board piece up, carries it in steps to `to`, lets go.
async function drag(p, from, to) {
  const cdp = await p.context().newCDPSession(p);
  await finger(cdp, 'touchStart', from);
  await p.waitForTimeout(250);
  for (let i = 1; i <= 5; i++) {
    await finger(cdp, 'touchMove', { x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5 });
    await p.waitForTimeout(40);
  }
  await p.waitForTimeout(300);
  await finger(cdp, 'touchEnd');
  await p.waitForTimeout(400);
  await frames(p);
  await cdp.detach();
}

// Carries the first tray piece over board slot `slotId`.
async function dragTrayPieceTo(p, slotId) {
  const s = await waitForState(p, (x) => x.tray.levels.some((l) => l !== null), 'a piece on the tray');
  const tray = s.board.slots.find((slot) => slot.kind === 'table' && slot.full);
  await drag(p, s.screen[tray.id], s.carryScreen[slotId]);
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
  assert.ok(existsSync(join(webDir, 'orbisk.html')), `no web build in ${webDir}: cmake --build --preset web`);
  mkdirSync(artifacts, { recursive: true });
  const started = await startServer(webDir);
  server = started.child;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(m.text()); });
  await page.goto(`${started.url}/orbisk.html`);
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

test('placing the piece moves the guide to a tap over its line, and a tap ends it', async () => {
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
  s = await waitForState(page, (x) => x.ui.tutorial.step === 'done', 'the guide to end');
  assert.equal(s.ui.tutorial.hand, null);
  assert.deepEqual(pageErrors, []);
});

test('after a reload the guide never comes back', async () => {
  await page.evaluate(() => window.orbiskSaved());
  await page.reload();
  await waitForLevel(page);
  for (let i = 0; i < 10; i++) {
    const s = await state(page);
    assert.deepEqual(s.ui.tutorial, { hand: null, step: 'done' });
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
