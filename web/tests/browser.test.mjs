// Browser tests of the web build: the page loads, draws, answers
// window.orbiskState(), and keeps its saves across a reload. Headless
// Chromium as a phone (390 x 844 CSS pixels at 3x, touch), WebGL 2 through
// SwiftShader, the build served from 127.0.0.1.
//
//   ORBISK_WEB_DIR   folder with orbisk.html (default ../build/web)
//   CHROMIUM         the browser (default: chromium on PATH)

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.ORBISK_WEB_DIR ?? join(here, '..', '..', 'build', 'web'));
const artifacts = resolve(process.env.ORBISK_ARTIFACTS ?? join(here, '..', 'test-results'));

let server;
let baseUrl;
let browser;
let context;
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

async function waitForGame(p) {
  await p.waitForFunction(() => document.body.dataset.orbisk === 'running' || document.body.dataset.orbisk === 'failed',
    null, { timeout: 60000 });
  assert.equal(await p.evaluate(() => document.body.dataset.orbisk), 'running',
    await p.evaluate(() => document.getElementById('loading')?.textContent ?? ''));
}

async function waitForScene(p, name) {
  await p.waitForFunction((n) => window.orbiskState()?.scene?.name === n, name, { timeout: 30000 });
}

before(async () => {
  assert.ok(existsSync(join(webDir, 'orbisk.html')), `no web build in ${webDir}: cmake --build --preset web`);
  mkdirSync(artifacts, { recursive: true });
  const started = await startServer(webDir);
  server = started.child;
  baseUrl = started.url;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // No GPU here: WebGL 2 comes from SwiftShader. The rest keeps Chromium
    // from reaching for the network, which this machine does not have.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(m.text()); });
  await page.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(page);
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('the page draws the game on a full-screen canvas at the device pixel ratio', async () => {
  await waitForScene(page, 'Game');
  await page.waitForFunction(() => window.orbiskState().frames > 30);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  assert.deepEqual(size, { width: 390 * 3, height: 844 * 3, cssWidth: 390, cssHeight: 844 });
  const shot = await page.screenshot();
  writeFileSync(join(artifacts, 'web-game.png'), shot);
  const png = decodePng(shot);
  assert.ok(distinctColours(png) > 8, `the canvas looks blank (${distinctColours(png)} colours)`);
  assert.deepEqual(pageErrors, []);
});

test('window.orbiskState() answers with the state dump and a screen section', async () => {
  const state = await page.evaluate(() => window.orbiskState());
  assert.equal(state.scene.name, 'Game');
  assert.equal(state.scene.index, 1);
  assert.ok(state.frames > 0);
  assert.ok(Array.isArray(state.crefs) && state.crefs.length > 0);
  assert.equal(typeof state.screen, 'object');
  assert.equal(state.targetFrameRate, 60);
});

test('a touch reaches the game without scrolling or zooming the page', async () => {
  await page.touchscreen.tap(195, 600);
  await page.waitForTimeout(200);
  const scroll = await page.evaluate(() => ({ x: window.scrollX, y: window.scrollY, zoom: window.visualViewport.scale }));
  assert.deepEqual(scroll, { x: 0, y: 0, zoom: 1 });
  assert.equal((await page.evaluate(() => window.orbiskState())).scene.name, 'Game');
  assert.deepEqual(pageErrors, []);
});

test('saves survive a reload through browser storage', async () => {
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
});
