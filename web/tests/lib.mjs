// What every browser test file needs: the build folder, a local server for it,
// Debian's Chromium started headless with software WebGL 2, the one folder
// all screenshots go to, the hooks that start and stop both around a test
// file, a phone-shaped browser context, the page's errors,
// and the waits for the game's start, its level and the tray's first piece.
// Fingers and drags are in touch.mjs, saves laid into storage in saves.mjs.
//
//   ORBISK_WEB_DIR   folder with orbisk.html (default ../build/web)
//   ORBISK_ARTIFACTS where screenshots go (default ../test-results)
//   CHROMIUM         the browser (default: chromium on PATH)

import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const webDir = resolve(process.env.ORBISK_WEB_DIR ?? join(here, '..', '..', 'build', 'web'));
export const artifacts = resolve(process.env.ORBISK_ARTIFACTS ?? join(here, '..', 'test-results'));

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

/** Serves the web build on 127.0.0.1, starts the browser and makes the artifacts folder: { server, baseUrl, browser }. */
export async function startBrowser() {
  assert.ok(existsSync(join(webDir, 'orbisk.html')), `no web build in ${webDir}: cmake --build --preset web`);
  mkdirSync(artifacts, { recursive: true });
  const started = await startServer(webDir);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // No GPU here: WebGL 2 comes from SwiftShader. The rest keeps Chromium
    // from reaching for the network, which this machine does not have.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  return { server: started.child, baseUrl: started.url, browser };
}

/** Starts the server and the browser before the calling file's tests and stops both after them: answers
 * an object that holds startBrowser's { server, baseUrl, browser } once the tests run. */
export function browserForTests() {
  const session = {};
  before(async () => {
    Object.assign(session, await startBrowser());
  });
  after(async () => {
    await session.browser?.close();
    session.server?.kill();
  });
  return session;
}

/** A browser context shaped like a phone (390 x 844 CSS pixels at 3x, touch), with storage of its own. */
export const phoneContext = (browser) => browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
});

/** Collects page `p`'s uncaught errors and console errors into `errors`, and answers it. */
export function watchErrors(p, errors = []) {
  p.on('pageerror', (e) => errors.push(String(e)));
  p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return errors;
}

/** The game's state dump, as the page gives it. */
export const state = (p) => p.evaluate(() => window.orbiskState());

/** Waits until the game has drawn `count` more frames than it had when called. */
export async function framesPass(p, count = 3) {
  const start = (await state(p)).frames;
  await p.waitForFunction((n) => window.orbiskState().frames >= n, start + count, { timeout: 15000 });
}

/** Waits until the page has started the game (or failed to, which fails the test with the page's message). */
export async function waitForGame(p) {
  await p.waitForFunction(() => document.body.dataset.orbisk === 'running' || document.body.dataset.orbisk === 'failed',
    null, { timeout: 60000 });
  assert.equal(await p.evaluate(() => document.body.dataset.orbisk), 'running',
    await p.evaluate(() => document.getElementById('loading')?.textContent ?? ''));
}

/** The game scene with its level built; polled every animation frame, so the answer comes from the
 * first frames of the level (before any payout). */
export async function waitForLevel(p) {
  const handle = await p.waitForFunction(() => {
    const s = window.orbiskState();
    return s?.scene?.name === 'Game' && s.board !== null && s.tray !== null ? s : null;
  }, null, { timeout: 30000, polling: 'raf' });
  return handle.jsonValue();
}

/** Waits until the tray holds a piece (the level hands out its first ones a moment after it starts). */
export async function waitForTrayPiece(p, timeout) {
  await p.waitForFunction(() => window.orbiskState()?.tray?.levels.some((l) => l !== null), null, { timeout });
}
