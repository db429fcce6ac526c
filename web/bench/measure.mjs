// Measures the web build as a phone sees it, all in one run of one browser:
//
//   - frame intervals while playing (taps on the board every 0.4 s) on the
//     phone page, 390 x 844 CSS pixels at 3x, against a trivial WebGL page
//     that only clears a 1x canvas (and one that clears the full 3x canvas);
//   - the time from navigation to the first frame the game drew, on a first
//     visit (nothing cached), and when the page marked each step of its
//     start-up before it;
//   - the download: orbisk.wasm, .js and .data, raw and gzip -9.
//
// A measurement, not a test: it prints figures and passes no judgement.
//
//   ORBISK_WEB_DIR=build/web node web/bench/measure.mjs [--seconds 8] [--visits 5] [--query "scale=3&msaa=on"]
//
// Headless Chromium draws with SwiftShader, a software GPU: the figures say
// how the page holds up where drawing is slow, not how fast a phone is.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { phoneContext, startBrowser, waitForGame, waitForLevel, webDir } from '../tests/lib.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const seconds = Number(option('--seconds', '8'));
const warmUpSeconds = Number(option('--warm-up', '5'));
const query = option('--query', '');
// First visits for the first-frame figure, each in a fresh context: one visit swings too much.
const visits = Math.max(1, Number(option('--visits', '5')));

// Collects animation-frame intervals in the page for `ms` milliseconds.
const intervalsIn = (page, ms) => page.evaluate((duration) => new Promise((resolve) => {
  const times = [];
  const step = (t) => {
    times.push(t);
    if (t - times[0] < duration) requestAnimationFrame(step);
    else resolve(times.slice(1).map((v, i) => v - times[i]));
  };
  requestAnimationFrame(step);
}), ms);

function summary(intervals) {
  const sorted = [...intervals].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: sorted.length, median: at(0.5), p95: at(0.95) };
}

// A page that clears a canvas filling the phone's screen every frame, the floor of any WebGL page.
const trivialPage = (ratio) => `<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100vw;height:100vh}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * ${ratio}); c.height = Math.round(innerHeight * ${ratio});
const gl = c.getContext('webgl2', { antialias: false, alpha: false });
let n = 0;
const frame = () => { n++; gl.clearColor(0.1, (n % 60) / 60, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); };
requestAnimationFrame(frame);
</script>`;

async function trivial(browser, ratio) {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await page.setContent(trivialPage(ratio));
  await page.waitForTimeout(warmUpSeconds * 200);
  const result = summary(await intervalsIn(page, seconds * 1000));
  await context.close();
  return result;
}

async function playing(browser, baseUrl) {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const start = Date.now();
  await page.goto(`${baseUrl}/orbisk.html${query ? '?' + query : ''}`);
  // First drawn frame: the first animation frame in which the game has stepped (and so drawn).
  const firstFrameMs = await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const s = window.orbiskState && window.orbiskState();
      if (s && s.frames > 0) resolve(performance.now());
      else requestAnimationFrame(look);
    };
    look();
  }));
  // The page's own marks of its start-up steps (src/app/WebMain.cpp), in the order they came.
  const marks = await page.evaluate(() => performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('orbisk-')).map((m) => [m.name.slice('orbisk-'.length), m.startTime]));
  await waitForGame(page);
  const level = await waitForLevel(page);
  const target = level.screen[Object.keys(level.screen)[0]];
  let tapping = true;
  const taps = (async () => {
    while (tapping) {
      await page.touchscreen.tap(target.x, target.y);
      await page.waitForTimeout(400);
    }
  })();
  await page.waitForTimeout(warmUpSeconds * 1000);
  const result = summary(await intervalsIn(page, seconds * 1000));
  tapping = false;
  await taps;
  const render = (await page.evaluate(() => window.orbiskState())).render ?? null;
  await context.close();
  return { ...result, firstFrameMs, marks, wallToFirstFrameMs: Date.now() - start, render };
}

// Further first visits, each in a fresh context (nothing cached): their first-frame times.
async function firstVisits(browser, baseUrl, count) {
  const times = [];
  for (let i = 0; i < count; i++) {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    await page.goto(`${baseUrl}/orbisk.html${query ? '?' + query : ''}`);
    await page.waitForFunction(() => performance.getEntriesByName('orbisk-first-frame').length > 0, null,
      { timeout: 60000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('orbisk-first-frame')[0].startTime));
    await context.close();
  }
  return times;
}

function download() {
  const files = ['orbisk.wasm', 'orbisk.js', 'orbisk.data'];
  const sizes = {};
  let raw = 0, gzip = 0;
  for (const f of files) {
    const bytes = readFileSync(join(webDir, f));
    const packed = gzipSync(bytes, { level: 9 }).length;
    sizes[f] = { raw: bytes.length, gzip: packed };
    raw += bytes.length;
    gzip += packed;
  }
  return { files: sizes, raw, gzip };
}

const { server, baseUrl, browser } = await startBrowser();
try {
  const one = await trivial(browser, 1);
  const three = await trivial(browser, 3);
  const game = await playing(browser, baseUrl);
  const marked = [game.marks.find(([name]) => name === 'first-frame')?.[1] ?? game.firstFrameMs,
    ...await firstVisits(browser, baseUrl, visits - 1)].sort((a, b) => a - b);
  const fmt = (s) => `median ${s.median.toFixed(1)} ms, p95 ${s.p95.toFixed(1)} ms (${s.frames} frames)`;
  console.log(`build: ${webDir}${query ? ' ?' + query : ''}`);
  console.log(`trivial page, 1x canvas:  ${fmt(one)}`);
  console.log(`trivial page, 3x canvas:  ${fmt(three)}`);
  console.log(`game while playing:       ${fmt(game)}`);
  console.log(`  against the 1x page:    median ${(game.median / one.median).toFixed(2)}x, p95 ${(game.p95 / one.p95).toFixed(2)}x`);
  if (game.render) console.log(`  drawing: scale ${game.render.scale.toFixed(2)}, ${game.render.samples} sample(s), ${game.render.driver}`);
  console.log(`first drawn frame:        ${game.firstFrameMs.toFixed(0)} ms after navigation (first visit)`);
  console.log(`  marked by the page, median of ${marked.length} first visits: ${marked[Math.floor(marked.length / 2)].toFixed(0)} ms` +
    ` (${marked.map((t) => t.toFixed(0)).join(' ')})`);
  console.log(`  start-up steps (ms):    ${game.marks.map(([name, t]) => `${name} ${t.toFixed(0)}`).join(', ')}`);
  const d = download();
  for (const [f, s] of Object.entries(d.files)) console.log(`  ${f}: ${(s.raw / 1024).toFixed(0)} KB, gzip -9 ${(s.gzip / 1024).toFixed(0)} KB`);
  console.log(`download:                 ${(d.raw / 1024).toFixed(0)} KB, gzip -9 ${(d.gzip / 1024).toFixed(0)} KB`);
} finally {
  await browser.close();
  server.kill();
}
