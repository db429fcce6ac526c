// Browser test of a level change on the phone page: a profile whose saves
// hold the locked end of the first board (every slot bought and full, a tray
// of four pieces with no pair, the cards maxed and full) opens on the
// level-complete panel; a finger on its button starts the second level
// afresh, and a reload keeps it.
//
// The saves are made with orbisk-save from the native build and laid into
// the page's storage as the journal a closed tab leaves, before the game
// first runs in that profile.
//
//   ORBISK_WEB_DIR   folder with orbisk.html (default ../build/web)
//   ORBISK_SAVE      the orbisk-save tool (default ../build/dev/tools/orbisk-save)
//   CHROMIUM         the browser (default: chromium on PATH)

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.ORBISK_WEB_DIR ?? join(here, '..', '..', 'build', 'web'));
const saveTool = resolve(process.env.ORBISK_SAVE ?? join(here, '..', '..', 'build', 'dev', 'tools', 'orbisk-save'));
const artifacts = resolve(process.env.ORBISK_ARTIFACTS ?? join(here, '..', 'test-results'));

const kJournalKey = 'orbisk-journal:/data';

let server;
let baseUrl;
let browser;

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

// One save record, written by orbisk-save from its JSON form, as journal data.
function record(json) {
  const dir = mkdtempSync(join(tmpdir(), 'orbisk-levels-'));
  try {
    const file = join(dir, 'save');
    execFileSync(saveTool, ['write', file], { input: JSON.stringify(json) });
    return { mtime: Date.now(), data: readFileSync(file).toString('base64') };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const cref = (kind, id, value) => record({ record: `Cref${kind}SaveReference`, Value: value, ID: id });

// The first board's locked end: slots 0-24 bought and holding 2s, the tray holding 3, 4, 5, 6.
function lockedFirstBoard() {
  const refs = [];
  for (let id = 0; id < 25; id++) refs.push({ isFull: true, level: 2, isUnlocked: true, ID: id });
  [3, 4, 5, 6].forEach((level, i) => refs.push({ isFull: true, level, isUnlocked: true, ID: 25 + i }));
  const files = {
    '/data/MainSaveLoad.dat': record({ record: 'MainSaveLoad', SAVEVERSION: 1, capacity: 32, version: 40,
      SavedPlacementReferences: refs }),
    '/data/Cref/unlockLevel.sav': cref('INT', 'unlockLevel', 20),
    '/data/Cref/speedUpgrade.sav': cref('INT', 'speedUpgrade', 8),
    '/data/Cref/addCardRank.sav': cref('INT', 'addCardRank', 30),
    '/data/Cref/money.sav': cref('DOUBLE', 'money', 1234.5),
    '/data/Cref/moneyReal.sav': cref('ULONG', 'moneyReal', 1234),
    '/data/Cref/levelEarnings.sav': cref('DOUBLE', 'levelEarnings', 98765),
  };
  return JSON.stringify({ files, removed: [] });
}

async function waitForGame(p) {
  await p.waitForFunction(() => document.body.dataset.orbisk === 'running' || document.body.dataset.orbisk === 'failed',
    null, { timeout: 60000 });
  assert.equal(await p.evaluate(() => document.body.dataset.orbisk), 'running');
}

const levelOf = (p) => p.evaluate(() => window.orbiskState()?.level ?? null);

before(async () => {
  assert.ok(existsSync(join(webDir, 'orbisk.html')), `no web build in ${webDir} (cmake --preset web first)`);
  assert.ok(existsSync(saveTool), `no orbisk-save at ${saveTool} (build the dev preset first)`);
  mkdirSync(artifacts, { recursive: true });
  const started = await startServer(webDir);
  server = started.child;
  baseUrl = started.url;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // No GPU here: WebGL 2 comes from SwiftShader; no network either.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('a finger on the level-complete panel starts the next level afresh, and a reload keeps it', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const p = await context.newPage();
  const errors = [];
  p.on('pageerror', (e) => errors.push(String(e)));
  await p.goto(`${baseUrl}/`);
  await p.evaluate(({ key, journal }) => localStorage.setItem(key, journal), { key: kJournalKey, journal: lockedFirstBoard() });

  await p.goto(`${baseUrl}/orbisk.html`);
  await waitForGame(p);
  await p.waitForFunction(() => window.orbiskState()?.level?.panelShown === true, null, { timeout: 30000 });
  const complete = await p.evaluate(() => window.orbiskState());
  assert.equal(complete.level.currentLevelIndex, 0);
  assert.deepEqual(complete.cards.map((c) => c.text), ['Max', 'Full'], 'the locked end: nothing left to buy');
  await p.waitForTimeout(300);
  await p.screenshot({ path: join(artifacts, 'level-complete.png') });

  const button = complete.level.panelButton;
  assert.ok(button, 'the panel tells where its button is');
  await p.touchscreen.tap(button.x, button.y);
  await p.waitForFunction(() => window.orbiskState()?.level?.currentLevelIndex === 1, null, { timeout: 10000 });
  const next = await p.evaluate(() => window.orbiskState());
  assert.equal(next.level.name, 'Orbisk Board 2');
  assert.equal(next.level.panelShown, false);
  assert.equal(next.money, 0, 'money starts afresh');
  assert.equal(next.unlockCounter, 0);
  const boardSlots = next.board.slots.filter((s) => s.kind === 'normal');
  assert.equal(boardSlots.length, 30, 'five lines of six');
  assert.ok(boardSlots.every((s) => !s.full), 'a fresh board');
  await p.screenshot({ path: join(artifacts, 'level-two.png') });

  await p.evaluate(() => window.orbiskSaved());
  await p.reload();
  await waitForGame(p);
  await p.waitForFunction(() => window.orbiskState()?.level?.name != null, null, { timeout: 30000 });
  const again = await levelOf(p);
  assert.equal(again.currentLevelIndex, 1);
  assert.equal(again.name, 'Orbisk Board 2');
  assert.deepEqual(errors, []);
  await context.close();
});
