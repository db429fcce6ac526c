// Browser soak of the production line: a returning player's busy board (five
// lines that all pay, the pulse near its top speed) played on the phone page,
// a finger tapping between the first two lines several times a second, so
// every line pays all the time and the belts run at their fastest. The line
// is full there: the spawner holds back at its limit of live objects and the
// carts fill as fast as objects reach them. The page plays the frame times
// software WebGL gives it, made rougher on purpose: a timer in the page
// keeps its main thread busy now and then, so frames run from a 60 Hz
// display's 17 ms to a tenth of a second, and every so often stalls it for a
// quarter of a second to a second, as a tab that was hidden comes back.
// Those are the frame times the belts once jammed under for good, a few
// minutes in.
//
// Every couple of seconds the test reads the state. Objects must go on being
// made and carts must go on leaving to the end: neither the count of objects
// made nor the count of carts sent in may stand still for long, the last
// stretch up to the end included. The figures (objects, carts, longest
// stretches, frames and the gaps between them) go to the test's
// diagnostics, and screenshots to the artifacts folder (lib.mjs).
//
//   ORBISK_SOAK_SECONDS   length of the play in seconds (default 75; 600 for the ten-minute soak)

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, browserForTests, phoneContext, state, waitForGame, waitForLevel, watchErrors } from './lib.mjs';
import { savedGame, writeJournal } from './saves.mjs';
import { openFinger } from './touch.mjs';

const soakSeconds = Number(process.env.ORBISK_SOAK_SECONDS ?? 75);
// Game seconds the line may go without a new object or a cart sent off. A cart drives in in 2 s
// and leaves half a second after its load; on this board one fills in a few seconds.
const kLongestQuiet = 30;
// How often the state is read, and the taps between two readings.
const kSampleMs = 2000;
const kTapGapMs = 80;
// The page's own rough frames: every kJankEveryMs its thread is kept busy for up to kJankMs,
// and every kStallEveryMs for kShortestStallMs to kLongestStallMs.
const kJankEveryMs = 150;
const kJankMs = 90;
const kStallEveryMs = 20000;
const kShortestStallMs = 250;
const kLongestStallMs = 1000;
// Upper ends (ms) of the buckets the gaps between animation frames are counted in.
const kGapBuckets = [12, 20, 40, 120, 250, Infinity];
// Every line pays, the pulse near its top speed.
const kBusyBoard = { rows: ['34567', '2891.', '5555.', '123..', '98765'], money: 4000, speedRank: 7, unlocks: 18 };

const web = browserForTests();

const gapBucketName = (i) => (i === 0 ? `under ${kGapBuckets[0]} ms`
  : kGapBuckets[i] === Infinity ? `over ${kGapBuckets[i - 1]} ms` : `${kGapBuckets[i - 1]}-${kGapBuckets[i]} ms`);

// Makes page `p`'s frames rough (see the top of the file) and counts the gaps between its animation
// frames; answers a function that stops both and answers the counts, one per bucket.
async function roughenFrames(p) {
  await p.evaluate(({ jankEvery, jank, stallEvery, shortest, longest, buckets }) => {
    const busy = (ms) => {
      const until = performance.now() + ms;
      while (performance.now() < until) { /* the page's thread is taken */ }
    };
    const timers = [setInterval(() => busy(Math.random() * jank), jankEvery),
      setInterval(() => busy(shortest + Math.random() * (longest - shortest)), stallEvery)];
    const gaps = buckets.map(() => 0);
    let last = null, counting = true;
    const count = (now) => {
      if (last !== null) gaps[buckets.findIndex((end) => now - last < end)]++;
      last = now;
      if (counting) requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
    window.orbiskSoakCalm = () => {
      timers.forEach(clearInterval);
      counting = false;
      return gaps;
    };
  }, { jankEvery: kJankEveryMs, jank: kJankMs, stallEvery: kStallEveryMs, shortest: kShortestStallMs,
    longest: kLongestStallMs, buckets: kGapBuckets });
  return () => p.evaluate(() => window.orbiskSoakCalm());
}

// The longest stretch of game time between two rises of `count` among `samples`, up to the last sample.
function longestStill(samples, count) {
  let longest = 0, since = samples[0].time;
  for (let i = 1; i < samples.length; i++) {
    if (count(samples[i]) !== count(samples[i - 1])) since = samples[i].time;
    longest = Math.max(longest, samples[i].time - since);
  }
  return longest;
}

test(`a busy board keeps the belts going and the carts cycling for ${soakSeconds} s of rough frames`, async (t) => {
  const context = await phoneContext(web.browser);
  t.after(() => context.close());
  const plain = await context.newPage();
  await writeJournal(plain, web.baseUrl, savedGame(kBusyBoard));
  await plain.close();
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(`${web.baseUrl}/orbisk.html`);
  await waitForGame(page);
  await waitForLevel(page);
  const first = await state(page);
  const slot = (line) => first.board.slots.find((s) => s.line === line && s.index === 2);
  const a = first.screen[slot(0).id], b = first.screen[slot(1).id];
  const between = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };

  const calm = await roughenFrames(page);
  const finger = await openFinger(page);
  const samples = [];
  const read = async () => {
    const s = await state(page);
    samples.push({ wall: Date.now(), time: s.time, frames: s.frames, made: s.conveyors.objectsMade,
      carts: s.conveyors.depotsMade, live: s.conveyors.liveObjects,
      depots: s.conveyors.depots.map((d) => `${d.state} ${d.currentCount}/${d.maxCount}`).join(', ') });
  };
  await read();
  const start = Date.now();
  let nextShot = 60;
  while (Date.now() - start < soakSeconds * 1000) {
    const until = Date.now() + kSampleMs;
    while (Date.now() < until) {
      await finger.tap(between);
      await page.waitForTimeout(kTapGapMs);
    }
    await read();
    const played = (Date.now() - start) / 1000;
    if (played >= nextShot) {
      writeFileSync(join(artifacts, `soak-${nextShot}s.png`), await page.screenshot());
      nextShot += 60;
    }
  }
  await finger.close();
  const gaps = await calm();
  writeFileSync(join(artifacts, 'soak-end.png'), await page.screenshot());

  const begin = samples[0], end = samples[samples.length - 1];
  const withoutObject = longestStill(samples, (s) => s.made);
  const withoutCart = longestStill(samples, (s) => s.carts);
  const gameSeconds = end.time - begin.time;
  const figures = `${end.made - begin.made} objects made and ${end.carts - begin.carts} carts sent in over ` +
    `${gameSeconds.toFixed(0)} s of game time (${((end.wall - begin.wall) / 1000).toFixed(0)} s on the clock), ` +
    `${end.frames - begin.frames} frames (${(1000 * gameSeconds / (end.frames - begin.frames)).toFixed(1)} ms each); ` +
    `longest without a new object ${withoutObject.toFixed(1)} s, without a cart ${withoutCart.toFixed(1)} s; ` +
    `at the end ${end.live} objects about, carts ${end.depots}; gaps between animation frames ` +
    gaps.map((n, i) => `${gapBucketName(i)}: ${n}`).join(', ');
  t.diagnostic(figures);
  assert.ok(gameSeconds > soakSeconds / 4, `the page played only ${gameSeconds.toFixed(0)} s: ${figures}`);
  assert.ok(withoutObject < kLongestQuiet, `objects stopped coming: ${figures}`);
  assert.ok(withoutCart < kLongestQuiet, `the carts stopped cycling: ${figures}`);
  assert.deepEqual(errors, []);
});
