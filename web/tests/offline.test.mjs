// The page as an installed game: its manifest and icons load, and after a
// first visit it starts with the server stopped, from the files its service
// worker kept. Headless Chromium as a phone; 127.0.0.1 is a secure origin, so
// the worker runs as it would over HTTPS.
//
// The server goes down in the second test, so this file starts its own.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { phoneContext, startBrowser, waitForGame, waitForLevel } from './lib.mjs';

let server;
let baseUrl;
let browser;

before(async () => {
  ({ server, baseUrl, browser } = await startBrowser());
});

after(async () => {
  await browser?.close();
  server?.kill();
});

// Width and height a PNG's header gives, or null for anything that is no PNG.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || signature.some((b, i) => bytes[i] !== b)) return null;
  const view = new DataView(Uint8Array.from(bytes).buffer);
  return `${view.getUint32(16)}x${view.getUint32(20)}`;
}

test('the manifest names the game and its icons load at their sizes', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await page.goto(`${baseUrl}/orbisk.html`);
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, link.href));
      icons.push({ sizes: icon.sizes, status: response.status,
        bytes: Array.from(new Uint8Array(await response.arrayBuffer()).subarray(0, 24)) });
    }
    return { manifest, icons };
  });
  assert.equal(found.manifest.name, 'Orbisk');
  assert.equal(found.manifest.start_url, 'orbisk.html');
  assert.ok(['standalone', 'fullscreen'].includes(found.manifest.display), found.manifest.display);
  assert.deepEqual(found.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
  for (const icon of found.icons) {
    assert.equal(icon.status, 200, icon.sizes);
    assert.equal(pngSize(icon.bytes), icon.sizes);
  }
  await context.close();
});

test('after a first visit the game starts with the server stopped', async () => {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(page);
  // The worker is active once it has kept every file; it then takes the page over.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });

  const gone = new Promise((resolve) => server.once('exit', resolve));
  server.kill();
  await gone;
  await assert.rejects(fetch(`${baseUrl}/orbisk.html`), 'the server still answers');

  await page.reload();
  await waitForGame(page);
  const level = await waitForLevel(page);
  assert.equal(level.scene.name, 'Game');
  // It drew: the page marks its first frame.
  await page.waitForFunction(() => performance.getEntriesByName('orbisk-first-frame').length > 0);
  assert.deepEqual(errors, []);
  await context.close();
});
