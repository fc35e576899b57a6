"use strict";

// The fades of a looping preview clip, as plain functions of its time and length.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");

const { loopFrame, frameClock } = pageModules().loopFade;

const near = (actual, expected, message) =>
  assert.ok(Math.abs(actual - expected) < 1e-9, `${message}: ${actual}, expected ${expected}`);

describe("opacity over a clip's time and length", () => {
  // [name, duration s, time s, fade in ms, fade out ms, black tail s, opacity]. The black tail is
  // the longest recent gap between two frames: the whole gap in each of these, being under half
  // the fade-out and a quarter of the clip.
  const cases = [
    ["at the very start", 4, 0, 400, 600, 0, 0],
    ["fading in", 4, 0.1, 400, 600, 0, 0.25],
    ["fully shown", 4, 2, 400, 600, 0, 1],
    ["fading out", 4, 3.7, 400, 600, 0, 0.5],
    ["at the very end", 4, 4, 400, 600, 0, 0],
    ["no fade-in", 4, 0, 0, 600, 0, 1],
    ["no fade-out", 4, 3.99, 400, 0, 0, 1],
    ["a 0.8 s clip shares it: 500/500 ms fades of 0.4 s, at 0.2 s", 0.8, 0.2, 500, 500, 0, 0.5],
    ["a 0.8 s clip at 0.7 s", 0.8, 0.7, 500, 500, 0, 0.25],
    ["a 0.8 s clip at its middle", 0.8, 0.4, 500, 500, 0, 1],
    ["a 0.3 s clip with 400/600 ms fades: 0.12 s and 0.18 s", 0.3, 0.06, 400, 600, 0, 0.5],
    ["a black tail of 0.1 s ends the fade-out early", 4, 3.6, 400, 600, 0.1, 0.5],
    ["inside the black tail", 4, 3.95, 400, 600, 0.1, 0],
    ["a tail that leaves less than the fades shares what is left: 0.45 s each", 1, 0.72, 500, 500, 0.1, 0.4],
  ];
  for (const [name, duration, time, fadeIn, fadeOut, tail, expected] of cases) {
    test(`${name} -> ${expected}`, () => {
      const frame = { duration, time, ended: false, shownOpacity: null, fadeInMs: fadeIn, fadeOutMs: fadeOut, frameSeconds: tail };
      near(loopFrame(frame).opacity, expected, name);
    });
  }
});

describe("one animation frame of a looping clip", () => {
  const fades = { fadeInMs: 400, fadeOutMs: 600 };
  // [name, frame, expected { opacity, restart }]
  const cases = [
    ["mid-clip", { duration: 4, time: 2, shownOpacity: 1, frameSeconds: 1 / 60 }, { opacity: 1, restart: false }],
    [
      "the fade-out ends one frame gap before the end",
      { duration: 4, time: 3.7, shownOpacity: 0.5, frameSeconds: 0.1 },
      { opacity: (3.9 - 3.7) / 0.6, restart: false },
    ],
    [
      "at 8 frames a second the last frame before the end is black, the restart waits",
      { duration: 4, time: 3.9, shownOpacity: 0.2, frameSeconds: 0.125 },
      { opacity: 0, restart: false },
    ],
    ["once black is on screen it restarts", { duration: 4, time: 3.95, shownOpacity: 0, frameSeconds: 0.125 }, { opacity: 0, restart: true }],
    [
      "a clip that ends before its stated length goes black first",
      { duration: 4, time: 3.5, ended: true, shownOpacity: 0.6, frameSeconds: 1 / 60 },
      { opacity: 0, restart: false },
    ],
    [
      "and then restarts",
      { duration: 4, time: 3.5, ended: true, shownOpacity: 0, frameSeconds: 1 / 60 },
      { opacity: 0, restart: true },
    ],
    [
      "a slow window never eats more than half the fade-out",
      { duration: 4, time: 3.6, shownOpacity: 1, frameSeconds: 2 },
      { opacity: (3.7 - 3.6) / 0.6, restart: false },
    ],
    [
      "without a fade-out the clip shows to its end",
      { duration: 4, time: 3.99, shownOpacity: 1, frameSeconds: 1 / 60, fadeOutMs: 0 },
      { opacity: 1, restart: false },
    ],
    [
      "and starts over when it ends",
      { duration: 4, time: 4, ended: true, shownOpacity: 1, frameSeconds: 1 / 60, fadeOutMs: 0 },
      { opacity: 1, restart: true },
    ],
    ["a clip of unknown length is left alone", { duration: Number.NaN, time: 1, shownOpacity: null }, { opacity: null, restart: false }],
    ["but still goes round", { duration: Number.POSITIVE_INFINITY, time: 1, ended: true, shownOpacity: null }, { opacity: null, restart: true }],
    ["a zero length is unknown", { duration: 0, time: 0, shownOpacity: null }, { opacity: null, restart: false }],
  ];
  for (const [name, frame, expected] of cases) {
    test(name, () => {
      const result = loopFrame({ ended: false, ...fades, ...frame });
      assert.equal(result.restart, expected.restart);
      if (expected.opacity === null) assert.equal(result.opacity, null);
      else near(result.opacity, expected.opacity, name);
    });
  }
});

// A clip played for three loops at a steady frame rate: its time moves on by the frame gap, stops
// at its end (or `endsAt`, a decoder that stops early), and goes back to 0 when the frame asks.
function playLoops({ duration, fps, fadeInMs, fadeOutMs, endsAt = duration, loops = 3 }) {
  const clock = frameClock();
  const gap = 1 / fps;
  let time = 0;
  let shown = null;
  let now = 0;
  const restarts = [];
  const opacities = [];
  for (let frame = 0; restarts.length < loops && frame < 100000; frame++) {
    clock.tick(now, frame === 0);
    now += gap * 1000;
    const result = loopFrame({
      duration,
      time,
      ended: time >= endsAt,
      shownOpacity: shown,
      fadeInMs,
      fadeOutMs,
      frameSeconds: clock.longest(),
    });
    if (result.opacity !== null) shown = result.opacity;
    opacities.push(shown);
    if (result.restart) {
      // What the player saw last before the jump.
      restarts.push({ before: opacities[opacities.length - 2], atJump: shown });
      time = 0;
    } else {
      time = Math.min(time + gap, endsAt);
    }
  }
  return { restarts, opacities };
}

describe("three loops through black, whatever the clip's length and the window's frame rate", () => {
  // [name, duration s, frames a second, fade in ms, fade out ms, the clip really ends at]
  const cases = [
    ["a 4 s clip at 60 frames a second", 4, 60, 400, 600],
    ["a 4 s clip at 8 frames a second", 4, 8, 400, 600],
    ["a 4 s clip at 2 frames a second", 4, 2, 400, 600],
    ["a 0.8 s clip shorter than its fades at 30 frames a second", 0.8, 30, 500, 500],
    ["a 0.8 s clip at 7 frames a second", 0.8, 7, 500, 500],
    ["a 2.5 s clip that stops 0.1 s early at 24 frames a second", 2.5, 24, 400, 600, 2.4],
    ["a 3 s clip with only a fade-out at 10 frames a second", 3, 10, 0, 800],
  ];
  for (const [name, duration, fps, fadeInMs, fadeOutMs, endsAt] of cases) {
    test(name, () => {
      const { restarts, opacities } = playLoops({ duration, fps, fadeInMs, fadeOutMs, endsAt });
      assert.equal(restarts.length, 3);
      for (const restart of restarts) {
        assert.equal(restart.before, 0, "black was on screen for a frame before the jump");
        assert.equal(restart.atJump, 0);
      }
      assert.ok(Math.max(...opacities) > 0.8, "shown in between");
    });
  }
});
