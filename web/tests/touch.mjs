// Fingers for the browser tests: touches sent through the browser's own touch
// events (the DevTools protocol), so the game hears them through its html5
// touch callbacks just as on a phone, and the drags the tests make with them.
//
// A drag presses, holds long enough for the game to pick the piece up, moves
// in a few steps and waits before it lets go: SwiftShader draws the page
// slowly, and a touch counts once a frame has seen it.

import assert from 'node:assert/strict';
import { framesPass, state, waitForTrayPiece } from './lib.mjs';

// Time between two moves of a drag.
const kStepMs = 40;
// The finger's contact, as a phone reports a fingertip.
const kRadius = 4;
// Frames the game must draw after a press and before a release: on a loaded machine a hold of a
// fixed time can pass without a frame, and a touch counts only once a frame has seen it.
const kFramesSeen = 2;

/** One finger on page `p`: down/move/up/tap at CSS-pixel points, drag, and close when done. */
export async function openFinger(p) {
  const cdp = await p.context().newCDPSession(p);
  // `at` is undefined for the finger going up.
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1, radiusX: kRadius, radiusY: kRadius, force: 1 }] : [] });
  const finger = {
    down: (at) => touch('touchStart', at),
    move: (at) => touch('touchMove', at),
    up: () => touch('touchEnd'),
    async tap(at) {
      await finger.down(at);
      await finger.up();
    },
    // Presses `from`, holds `hold` ms (then asks `whileHeld`, if given), moves to `to` in `steps`
    // steps, waits `settle` ms, lets go and waits `rest` ms. Answers what `whileHeld` answered.
    async drag(from, to, { hold = 200, steps = 5, settle = 300, rest = 300, whileHeld = null } = {}) {
      await finger.down(from);
      await Promise.all([p.waitForTimeout(hold), framesPass(p, kFramesSeen)]);
      const held = whileHeld ? await whileHeld() : undefined;
      for (let i = 1; i <= steps; i++) {
        await finger.move({ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
        await p.waitForTimeout(kStepMs);
      }
      await Promise.all([p.waitForTimeout(settle), framesPass(p, kFramesSeen)]);
      await finger.up();
      if (rest > 0) await p.waitForTimeout(rest);
      return held;
    },
    close: () => cdp.detach(),
  };
  return finger;
}

/** One drag on page `p` with a finger of its own (options as for a finger's drag). */
export async function drag(p, from, to, options = {}) {
  const finger = await openFinger(p);
  const held = await finger.drag(from, to, options);
  await finger.close();
  return held;
}

/** Carries the first tray piece to where it hangs over board slot `slotId`: { tray, held }. */
export async function carryTrayPiece(p, slotId, options = {}) {
  const s = await state(p);
  const tray = s.board.slots.find((slot) => slot.kind === 'table' && slot.full);
  assert.ok(tray, `no piece on the tray: ${JSON.stringify(s.tray)}`);
  const held = await drag(p, s.screen[tray.id], s.carryScreen[slotId], options);
  return { tray, held };
}

/** Waits for the tray's first piece and carries it onto board slot 0; answers the state after. */
export async function placeFirstPiece(p) {
  await waitForTrayPiece(p, 30000);
  await carryTrayPiece(p, 0);
  const placed = await state(p);
  assert.ok(placed.board.slots.find((slot) => slot.id === 0).full, 'the drag left board slot 0 empty');
  return placed;
}
