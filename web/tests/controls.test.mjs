// Browser test of every control on the phone page (390 x 844 CSS pixels at
// 3x, touch). Each control is tapped at its centre and a few pixels inside
// each edge, and a small one (under 44 CSS px either way) also at the corners
// of the 44-pixel fingertip square around its centre, and each tap must do
// what the control says and nothing else:
//   - the upgrade cards buy a rank (the add card a tray piece too) or refuse;
//   - the gear opens the settings; each switch flips itself alone; help,
//     "Got it" and close move between the sheet's cards and away;
//   - a tap on the sheet's backdrop closes the sheet, and neither it nor a
//     hold there reaches the board beneath;
//   - each visible price tag buys its slot, or refuses with the refusal tap
//     and sound when the money is short;
//   - "Collect" on the away panel, lying over a price tag, takes the payment
//     (the money bar counts up from the old amount, coins fly, the collect
//     sound plays) and buys nothing;
//   - "Next level" starts the next level and nothing else.
// "Nothing else" is a look at everything a tap could change: the level and
// its panels, the settings, the purchases, the cards, every piece, what the
// finger carries and the presses the board took (each one a tap round, which
// only a tap on the board itself, a price tag's included, may be).
//
// Boards come from saved games laid into the page's storage (saves.mjs); the
// away panel from a last-seen time and the page's clock moved on, as after a
// few hours away. Where each control is comes from the state dump
// (ui.controls, ui.prices), never from fixed positions. A page is reused for
// every case that leaves the next one alone; only "Next level", which leaves
// its board for good, needs a page per tap.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { artifacts, framesPass, phoneContext, startBrowser, state, waitForGame, waitForLevel,
  waitForTrayPiece, watchErrors } from './lib.mjs';
import { savedGame, writeJournal } from './saves.mjs';
import { openFinger } from './touch.mjs';

// Taps near an edge land this far inside it, CSS px.
const kInset = 3;
// The least touch target, CSS px: a control smaller than this either way takes taps in this square
// around its centre; its corners are tried one pixel inside.
const kTarget = 44;
const kHalfTarget = kTarget / 2 - 1;
// How long a tap may take to show what it did, ms.
const kShowsWithin = 5000;
// A refused card shakes and takes no press until it swings back (0.3 s of play).
const kCardShakeMs = 450;
// A sound asked for again this soon is left out (the refusal's gap is 0.15 s): refusals are this far apart.
const kSoundGapMs = 200;
// When the screenshot of Collect is taken: the first coins are landing and the bar counts, ms.
const kCollectShotMs = 800;
// Three hours: the page's clock jumps this far to come back from time away (past the two hours paid).
const kAwayMs = 3 * 3600 * 1000;

const session = {};
const pageErrors = [];

// A board well into a game, with the money for everything on it: a tap that reaches the wrong
// control buys something, which shows.
const kRich = { rows: ['3456#', '2891#', '55.##', '12###', '98765'], money: 5e8, speedRank: 2, unlocks: 12 };
// Nothing on the lines pays, and five is less than anything costs: every price tag and card refuses.
const kPoor = { rows: ['....#', '....#', '...##', '..###', '#####'], money: 5, speedRank: 2, unlocks: 8,
  crefs: [['INT', 'tutorialStep', 2]] };
// The last line still to buy lies under the away panel's button; the money buys it, should a tap leak.
const kAway = { rows: ['9876.', '8765.', '7654.', '6543.', '5####'], money: 5e8, speedRank: 3, unlocks: 14 };
// The first board's locked end: every slot bought and full, a tray with no pair, the cards at their ends.
const kComplete = { rows: ['22222', '22222', '22222', '22222', '22222'], money: 1234.5, speedRank: 8, unlocks: 20,
  tray: [3, 4, 5, 6], crefs: [['INT', 'addCardRank', 30], ['DOUBLE', 'levelEarnings', 98765]] };

// A page of a fresh profile on the phone with `game` saved; with `clockAheadMs`, the page's clock
// (Date.now, which the game reads) runs that far ahead and can be moved on with moveClock.
async function openGame(game, { clockAheadMs = 0 } = {}) {
  const context = await phoneContext(session.browser);
  if (clockAheadMs) {
    await context.addInitScript((ahead) => {
      const real = Date.now.bind(Date);
      window.orbiskTestClockAhead = ahead;
      Date.now = () => real() + window.orbiskTestClockAhead;
    }, clockAheadMs);
  }
  const plain = await context.newPage();
  await writeJournal(plain, session.baseUrl, savedGame(game));
  await plain.close();
  const page = await context.newPage();
  watchErrors(page, pageErrors);
  await page.goto(`${session.baseUrl}/orbisk.html`);
  await waitForGame(page);
  await waitForLevel(page);
  // The tray hands out its start-up piece a moment after the level starts: that is no tap's doing.
  await waitForTrayPiece(page, 30000);
  const finger = await openFinger(page);
  return { context, page, finger };
}

const moveClock = (p, ms) => p.evaluate((by) => { window.orbiskTestClockAhead += by; }, ms);

// Waits until `check(state)` holds and answers that state.
async function waitFor(p, check, what, timeout = kShowsWithin) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await state(p);
    if (check(s)) return s;
    if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what}`);
    await p.waitForTimeout(30);
  }
}

const rectOf = (r) => ({ x: r.x, y: r.y, w: r.w ?? r.width, h: r.h ?? r.height });
const centreOf = (r) => {
  const { x, y, w, h } = rectOf(r);
  return { x: x + w / 2, y: y + h / 2 };
};

// Where a control is tapped: its centre, inside each edge, and for a small one the corners of the
// fingertip square around its centre.
function pointsOf(rect) {
  const { x, y, w, h } = rectOf(rect);
  const c = centreOf(rect);
  const points = [
    { where: 'centre', ...c },
    { where: 'left edge', x: x + kInset, y: c.y },
    { where: 'right edge', x: x + w - kInset, y: c.y },
    { where: 'top edge', x: c.x, y: y + kInset },
    { where: 'bottom edge', x: c.x, y: y + h - kInset },
  ];
  if (w < kTarget || h < kTarget) {
    for (const [dx, dy, where] of [[-1, -1, 'top left'], [1, -1, 'top right'], [-1, 1, 'bottom left'], [1, 1, 'bottom right']])
      points.push({ where: `fingertip ${where}`, x: c.x + dx * kHalfTarget, y: c.y + dy * kHalfTarget });
  }
  return points;
}

// Everything a tap could change, as the state dump has it.
function look(s) {
  return {
    level: s.level.currentLevelIndex,
    levelPanel: s.level.panelShown,
    away: Boolean(s.away?.panel?.open),
    settings: s.ui.panels.settings,
    help: s.ui.panels.help,
    switches: s.ui.switches,
    unlockCounter: s.unlockCounter,
    bought: s.unlocks.filter((u) => u.unlocked).map((u) => u.slot),
    cards: s.cards.map((c) => `${c.name} ${c.rank}`),
    board: s.board.slots.filter((slot) => slot.kind !== 'table').map((slot) => (slot.full ? slot.level : null)),
    tray: s.tray.levels,
    carried: s.carried,
    // Every press the board took is a tap round: a control's press must not be one.
    boardPresses: s.input.boardPresses,
  };
}

// Fails unless `after` differs from `before` in the keys of `changed` alone, each to its value there.
function changedOnly(before, after, changed, what) {
  const was = look(before), now = look(after);
  for (const key of Object.keys(was)) {
    const expected = key in changed ? changed[key] : was[key];
    assert.deepEqual(now[key], expected, `${what}: ${key} ${key in changed ? 'is not as the control says' : 'changed'}`);
  }
}

// Taps `at`, waits until `shows(state, before)` holds, lets a few more frames pass (whatever a tap
// leaked into has shown by then) and answers { before, after }.
async function tapAndSee(p, finger, at, shows, what) {
  const before = await state(p);
  await finger.tap(at);
  await waitFor(p, (s) => shows(s, before), what);
  await framesPass(p, 3);
  return { before, after: await state(p) };
}

const refused = (s, before) => s.haptics.count > before.haptics.count && s.haptics.last === 'refusal';
const played = (s, before, effect) => s.ui.sounds.played[effect] > before.ui.sounds.played[effect];

// ---- A rich board: the settings, the cards, the price tags ----

// Each page after the first loads while the tests before it run (a load mostly waits for the logo);
// `later` starts one such load, and whoever needs the page awaits it.
const later = (load) => {
  const loading = load();
  loading.catch(() => {}); // a failed load fails the test that awaits it, not the run
  return loading;
};

let rich;
let poorGame = null;
let awayGame = null;
before(async () => {
  Object.assign(session, await startBrowser());
  rich = await openGame(kRich);
  poorGame = later(() => openGame(kPoor));
});

after(async () => {
  await session.browser?.close();
  session.server?.kill();
  assert.deepEqual(pageErrors, []);
});

test('the gear opens the settings and close closes them, wherever each is tapped', async () => {
  const { page: p, finger } = rich;
  const gear = (await state(p)).ui.controls.settings;
  assert.ok(gear, 'no gear on the screen');
  const gearPoints = pointsOf(gear);
  for (const [i, at] of gearPoints.entries()) {
    const opened = await tapAndSee(p, finger, at, (s) => s.ui.panels.settings, `the gear's ${at.where}`);
    changedOnly(opened.before, opened.after, { settings: true }, `the gear's ${at.where}`);
    const close = opened.after.ui.controls.close;
    assert.ok(close, 'the sheet has a close button');
    // Every point of close, and the gear's points in turn before each.
    const closeAt = pointsOf(close)[i];
    const closed = await tapAndSee(p, finger, closeAt, (s) => !s.ui.panels.settings, `close's ${closeAt.where}`);
    changedOnly(closed.before, closed.after, { settings: false }, `close's ${closeAt.where}`);
  }
});

test('each switch flips itself and nothing else, wherever it is tapped', async () => {
  const { page: p, finger } = rich;
  await tapAndSee(p, finger, centreOf((await state(p)).ui.controls.settings), (s) => s.ui.panels.settings, 'the gear');
  for (const name of ['sound', 'vibration']) {
    const rect = (await state(p)).ui.controls[name];
    assert.ok(rect, `no ${name} switch`);
    assert.ok(rectOf(rect).h < kTarget, `the ${name} switch is small enough for the fingertip square`);
    // One flip more than points, so the switch ends as it began.
    const points = [...pointsOf(rect), { where: 'centre again', ...centreOf(rect) }];
    for (const at of points) {
      const what = `the ${name} switch's ${at.where}`;
      const { before, after: now } = await tapAndSee(p, finger, at,
        (s, was) => s.ui.switches[name] !== was.ui.switches[name], what);
      changedOnly(before, now, { switches: { ...before.ui.switches, [name]: !before.ui.switches[name] } }, what);
    }
  }
  assert.deepEqual((await state(p)).ui.switches, { sound: true, vibration: true });
});

test('help opens the card on how to play and "Got it" goes back, wherever each is tapped', async () => {
  const { page: p, finger } = rich;
  const help = pointsOf((await state(p)).ui.controls.help);
  for (const [i, at] of help.entries()) {
    const opened = await tapAndSee(p, finger, at, (s) => s.ui.panels.help, `help's ${at.where}`);
    changedOnly(opened.before, opened.after, { help: true }, `help's ${at.where}`);
    const back = pointsOf(opened.after.ui.controls.back)[i];
    const closed = await tapAndSee(p, finger, back, (s) => !s.ui.panels.help, `"Got it"'s ${back.where}`);
    changedOnly(closed.before, closed.after, { help: false }, `"Got it"'s ${back.where}`);
  }
});

test('a tap on the sheet\'s backdrop closes it and reaches nothing beneath, not even with a hold', async () => {
  const { page: p, finger } = rich;
  let s = await state(p);
  assert.ok(s.ui.panels.settings && s.ui.controls.backdrop, 'the sheet is open, its backdrop on the screen');
  // Over the topmost price tag, which the money buys.
  const tag = s.ui.prices.reduce((a, b) => (b.badge.y < a.badge.y ? b : a));
  const overTag = await tapAndSee(p, finger, centreOf(tag.badge), (x) => !x.ui.panels.settings, 'the backdrop over a tag');
  changedOnly(overTag.before, overTag.after, { settings: false }, `the backdrop over the tag of slot ${tag.slot}`);

  // A hold on the backdrop over a piece, carried to an empty slot: the press closes the sheet, the rest is nobody's.
  await tapAndSee(p, finger, centreOf(overTag.after.ui.controls.settings), (x) => x.ui.panels.settings, 'the gear');
  s = await state(p);
  const piece = s.board.slots.find((slot) => slot.line === 0 && slot.full);
  const empty = s.board.slots.find((slot) => slot.kind !== 'table' && slot.unlocked && !slot.full);
  const carried = await finger.drag(s.screen[piece.id], s.carryScreen[empty.id],
    { whileHeld: async () => (await state(p)).carried });
  assert.equal(carried, null, 'the hold on the backdrop picked a piece up');
  await framesPass(p, 3);
  changedOnly(s, await state(p), { settings: false }, 'a hold on the backdrop over a piece');
});

test('the speed card buys a rank, wherever it is tapped', async () => {
  const { page: p, finger } = rich;
  for (const at of pointsOf((await state(p)).ui.controls.speedCard)) {
    const what = `the speed card's ${at.where}`;
    const { before, after: now } = await tapAndSee(p, finger, at, (s, was) => s.cards[0].rank > was.cards[0].rank, what);
    assert.notEqual(now.cards[0].price, before.cards[0].price, `${what}: the price moved on`);
    changedOnly(before, now, { cards: look(now).cards }, what);
    assert.equal(now.cards[1].rank, before.cards[1].rank, `${what}: the add card`);
  }
});

test('the add card buys a piece while the tray has room and refuses once it is full', async () => {
  const { page: p, finger } = rich;
  for (const at of pointsOf((await state(p)).ui.controls.addCard)) {
    const what = `the add card's ${at.where}`;
    const was = await state(p);
    const room = was.tray.levels.filter((l) => l === null).length;
    if (room > 0) {
      const { before, after: now } = await tapAndSee(p, finger, at,
        (s) => s.cards[1].rank > was.cards[1].rank && s.tray.levels.filter((l) => l === null).length < room, what);
      changedOnly(before, now, { cards: look(now).cards, tray: now.tray.levels }, what);
      assert.equal(now.cards[0].rank, before.cards[0].rank, `${what}: the speed card`);
    } else {
      const { before, after: now } = await tapAndSee(p, finger, at, refused, what);
      assert.ok(played(now, before, 'refusal'), `${what}: no refusal sound`);
      changedOnly(before, now, {}, what);
      await p.waitForTimeout(kCardShakeMs);
    }
  }
  assert.equal((await state(p)).cards[1].text, 'Full', 'the taps filled the tray');
});

test('each visible price tag buys its slot alone, at every point of the tag in turn', async () => {
  const { page: p, finger } = rich;
  // One purchase per tap, so the points take turns over the tags as they appear and widen.
  const tried = [];
  for (let turn = 0; ; turn++) {
    const s = await state(p);
    const tag = s.ui.prices.find((price) => !tried.includes(price.slot));
    if (!tag) break;
    tried.push(tag.slot);
    const points = pointsOf(tag.badge);
    const at = points[turn % points.length];
    const what = `the tag of slot ${tag.slot} at its ${at.where}`;
    const { before, after: now } = await tapAndSee(p, finger, at, (x) => x.unlockCounter > s.unlockCounter, what);
    assert.ok(played(now, before, 'purchase'), `${what}: no purchase sound`);
    changedOnly(before, now, { unlockCounter: before.unlockCounter + 1, bought: look(now).bought,
      boardPresses: before.input.boardPresses + 1 }, what);
    assert.deepEqual(look(now).bought.filter((slot) => !look(before).bought.includes(slot)), [tag.slot], `${what}: bought`);
  }
  assert.ok(tried.length >= 5, `only ${tried.length} tags to buy`);
  await rich.context.close();
});

// ---- A board without the money: every tag and card refuses ----

test('without the money every point of every visible tag and card refuses, and nothing is bought', async () => {
  const { context, page: p, finger } = await poorGame;
  awayGame = later(openAwayGame);
  let s = await state(p);
  assert.ok(s.ui.prices.length >= 3, `only ${s.ui.prices.length} tags`);
  for (const tag of s.ui.prices) {
    for (const at of pointsOf(tag.badge)) {
      const what = `the tag of slot ${tag.slot} at its ${at.where}, the money short`;
      await p.waitForTimeout(kSoundGapMs);
      const { before, after: now } = await tapAndSee(p, finger, at, refused, what);
      assert.ok(played(now, before, 'refusal'), `${what}: no refusal sound`);
      changedOnly(before, now, { boardPresses: before.input.boardPresses + 1 }, what);
    }
  }
  // The cards take turns, so each has swung back from its refusal before its next tap.
  s = await state(p);
  const cardTaps = ['speedCard', 'addCard'].map((name) => pointsOf(s.ui.controls[name]).map((at) => ({ name, at })));
  for (let i = 0; i < cardTaps[0].length; i++) {
    for (const { name, at } of [cardTaps[0][i], cardTaps[1][i]]) {
      const what = `the ${name}'s ${at.where}, the money short`;
      await p.waitForTimeout(kSoundGapMs);
      const { before, after: now } = await tapAndSee(p, finger, at, refused, what);
      assert.ok(played(now, before, 'refusal'), `${what}: no refusal sound`);
      changedOnly(before, now, {}, what);
    }
  }
  await context.close();
});

// ---- The away panel's Collect over a price tag ----

// In the page, every frame from the next on: what the money bar holds back and the coins in the air,
// until the away panel has closed and the bar counted everything in (or `timeoutMs` passed).
function sampleMoneyBar(timeoutMs) {
  return new Promise((resolve) => {
    const seen = [];
    const end = performance.now() + timeoutMs;
    const look = () => {
      const s = window.orbiskState();
      seen.push({ held: s.ui.moneyLabel.heldBack, coins: s.ui.coins.flying });
      const done = !s.away.panel.open && !s.ui.moneyLabel.countingUp && s.ui.moneyLabel.heldBack === 0;
      if (done || performance.now() > end) resolve(seen);
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
}

// The number a money text stands for: "421.48 K" is 421480.
function moneyOf(text) {
  const m = /^([\d.]+)(?: ([KMB]))?$/.exec(text);
  assert.ok(m, `money text "${text}"`);
  return Number(m[1]) * ({ K: 1e3, M: 1e6, B: 1e9 }[m[2]] ?? 1);
}

// Back after three hours (past the two hours paid) with the board of kAway.
const openAwayGame = () => openGame({ ...kAway, lastSeen: Math.floor(Date.now() / 1000) }, { clockAheadMs: kAwayMs });

// "Next level" is tapped at its centre and inside its four edges (it is no small control), each on
// a page of its own; the pages load while the away panel's test mostly waits for the clock.
const kNextLevelTaps = 5;
let completeGames = null;
const openCompleteGames = () => Promise.all(Array.from({ length: kNextLevelTaps }, () => openGame(kComplete)));

test('Collect over a price tag takes the payment into the counting money bar with coins and a sound, and buys nothing', async () => {
  const { context, page: p, finger } = await (awayGame ?? openAwayGame());
  let s = await waitFor(p, (x) => x.away.panel.open, 'the away panel');
  const button = rectOf(s.ui.controls.collect);
  const under = s.ui.prices.find((price) => {
    const b = rectOf(price.badge);
    return b.x < button.x + button.w && button.x < b.x + b.w && b.y < button.y + button.h && button.y < b.y + b.h;
  });
  assert.ok(under, `no price tag under Collect at ${JSON.stringify(button)}: ${JSON.stringify(s.ui.prices)}`);

  for (const [i, at] of pointsOf(s.ui.controls.collect).entries()) {
    const what = `Collect's ${at.where}`;
    if (i > 0) {
      // Three more hours away: the next look at the clock opens the panel again.
      await moveClock(p, kAwayMs);
      s = await waitFor(p, (x) => x.away.panel.open, `the away panel again before ${what}`, 10000);
    }
    const before = await state(p);
    const held = before.ui.moneyLabel.heldBack;
    assert.ok(held > 0 && Math.abs(held - before.away.panel.shown.amount) <= 1, `${what}: the bar holds the payment back (${held})`);
    const old = moneyOf(before.ui.moneyLabel.text);
    assert.ok(Math.abs(old - (before.moneyReal - held)) <= Math.max(1, 0.01 * old), `${what}: the bar shows the old amount`);

    // The count, frame by frame in the page (a look from here takes longer than a frame): what the
    // bar holds back falls to nothing, never rising.
    const counting = p.evaluate(sampleMoneyBar, kShowsWithin);
    await finger.tap(at);
    if (i === 0) {
      // Coins in the air and the bar counting: the moment to look at.
      await p.waitForTimeout(kCollectShotMs);
      writeFileSync(join(artifacts, 'controls-collect.png'), await p.screenshot());
    }
    const frames = await counting;
    const counted = frames.map((f) => f.held);
    assert.ok(frames.some((f) => f.coins > 0 && f.held > 0 && f.held < held), `${what}: no coins in the air while the bar counted`);
    // The pages of the next test load once the first collect has been looked at.
    if (i === 0) completeGames = later(openCompleteGames);
    const now = await state(p);
    assert.equal(now.ui.moneyLabel.heldBack, 0, `${what}: the payment was never counted in`);
    for (let k = 1; k < counted.length; k++) assert.ok(counted[k] <= counted[k - 1], `${what}: the count went back`);
    const between = new Set(counted.filter((v) => v > 0 && v < held));
    assert.ok(between.size >= 3, `${what}: the bar jumped rather than counted (${[...new Set(counted)].join(', ')})`);
    assert.ok(Math.abs(moneyOf(now.ui.moneyLabel.text) - now.moneyReal) <= 0.01 * now.moneyReal, `${what}: the bar ends on the money`);
    assert.ok(now.ui.coins.thrown > before.ui.coins.thrown, `${what}: no coins flew`);
    assert.equal(now.ui.sounds.played.collect, before.ui.sounds.played.collect + 1, `${what}: the collect sound`);
    assert.equal(now.away.paidThisRun, before.away.paidThisRun, `${what}: collecting paid again`);
    changedOnly(before, now, { away: false }, what);
  }
  await context.close();
});

// ---- The level-complete panel's Next level ----

test('Next level starts the next level afresh and nothing else, wherever it is tapped', async () => {
  // Each tap leaves its board for good: a page for each, opened while the away panel was tried.
  const games = await (completeGames ?? openCompleteGames());
  const first = await waitFor(games[0].page, (x) => x.level.panelShown && x.ui.controls.nextLevel,
    'the level-complete panel', 15000);
  const points = pointsOf(first.ui.controls.nextLevel);
  assert.equal(points.length, games.length, 'a page for every tap');
  try {
    for (const [i, at] of points.entries()) {
      const { page: p, finger } = games[i];
      const what = `Next level's ${at.where}`;
      const before = await waitFor(p, (x) => x.level.panelShown, `the panel before ${what}`, 15000);
      assert.deepEqual(before.ui.controls.nextLevel, first.ui.controls.nextLevel, `${what}: the pages differ`);
      await finger.tap(at);
      const next = await waitFor(p, (x) => x.level.currentLevelIndex === 1 && x.board !== null, what);
      await framesPass(p, 5);
      const now = await state(p);
      assert.equal(now.level.name, 'Orbisk Board 2', what);
      assert.equal(now.level.panelShown, false, `${what}: the panel stays`);
      assert.equal(now.unlockCounter, 0, `${what}: the tap bought a slot of the new board`);
      assert.equal(now.input.boardPresses, 0, `${what}: the new board took the tap`);
      assert.equal(now.money, 0, `${what}: money starts afresh`);
      assert.ok(now.board.slots.every((slot) => slot.kind === 'table' || !slot.full), `${what}: a piece on the new board`);
      assert.equal(now.carried, null, `${what}: a piece in the finger`);
      assert.equal(now.ui.panels.settings, false, `${what}: the settings opened`);
      assert.ok(next.cards.every((c) => c.rank === 0), `${what}: a card was bought`);
    }
  } finally {
    await Promise.all(games.map((g) => g.context.close()));
  }
});
