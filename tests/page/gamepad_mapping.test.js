"use strict";

// What the gamepad's buttons and stick mean, and how a held direction repeats: plain functions,
// in node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");

const { readPad, stepPad } = pageModules().gamepadMapping;

// A held direction moves again after 400 ms, then every 120 ms.
const REPEAT_DELAY_MS = 400;
const REPEAT_INTERVAL_MS = 120;

// A pad in the standard layout with the given buttons down and the left stick at (x, y).
function pad({ down = [], x = 0, y = 0 } = {}) {
  return {
    mapping: "standard",
    axes: [x, y, 0, 0],
    buttons: Array.from({ length: 17 }, (_, index) => ({ pressed: down.includes(index), value: down.includes(index) ? 1 : 0 })),
  };
}

// The actions of one press, seen from a pad at rest.
const actionsOf = (state) => stepPad(undefined, readPad(state), 0).actions;

describe("buttons and stick", () => {
  const cases = [
    ["A (bottom)", pad({ down: [0] }), ["activate"]],
    ["B (right)", pad({ down: [1] }), ["back"]],
    ["Start", pad({ down: [9] }), ["start"]],
    ["left shoulder", pad({ down: [4] }), ["previousStep"]],
    ["right shoulder", pad({ down: [5] }), ["nextStep"]],
    ["D-pad up", pad({ down: [12] }), ["up"]],
    ["D-pad down", pad({ down: [13] }), ["down"]],
    ["D-pad left", pad({ down: [14] }), ["left"]],
    ["D-pad right", pad({ down: [15] }), ["right"]],
    ["stick up", pad({ y: -0.9 }), ["up"]],
    ["stick down", pad({ y: 0.6 }), ["down"]],
    ["stick left", pad({ x: -1 }), ["left"]],
    ["stick right", pad({ x: 0.5 }), ["right"]],
    ["stick mostly right, a little down", pad({ x: 0.8, y: 0.6 }), ["right"]],
    ["stick barely moved", pad({ x: 0.45, y: -0.3 }), []],
    ["D-pad wins over the stick", pad({ down: [14], x: 1 }), ["left"]],
    ["X, Y, the triggers and Select do nothing", pad({ down: [2, 3, 6, 7, 8] }), []],
    ["a direction and a button together", pad({ down: [13, 0] }), ["down", "activate"]],
    ["nothing pressed", pad(), []],
  ];
  for (const [name, state, expected] of cases) {
    test(`${name} -> ${expected.join(", ") || "nothing"}`, () => {
      assert.deepEqual(actionsOf(state), expected);
    });
  }

  test("buttons given as plain values count from half way", () => {
    const plain = { axes: [], buttons: [0.7, 0.2] };
    assert.deepEqual(actionsOf(plain), ["activate"]);
  });

  test("a pad without buttons or axes gives nothing", () => {
    assert.deepEqual(actionsOf({}), []);
    assert.deepEqual(actionsOf(null), []);
  });
});

// Feeds `states` to the mapping at the given times and gives the actions of each look.
function run(looks) {
  let memory;
  return looks.map(([time, state]) => {
    const step = stepPad(memory, readPad(state), time);
    memory = step.memory;
    return step.actions;
  });
}

describe("held buttons and the repeat delay", () => {
  test("a held button acts once; released and pressed again, it acts again", () => {
    const a = pad({ down: [0] });
    assert.deepEqual(run([[0, a], [16, a], [2000, a], [2016, pad()], [2032, a]]), [["activate"], [], [], [], ["activate"]]);
  });

  test("a held direction moves once, then after the delay, then at the interval", () => {
    const down = pad({ down: [13] });
    const first = REPEAT_DELAY_MS;
    const looks = [
      [0, down],
      [first - 1, down],
      [first, down],
      [first + REPEAT_INTERVAL_MS - 1, down],
      [first + REPEAT_INTERVAL_MS, down],
      [first + 2 * REPEAT_INTERVAL_MS, down],
    ];
    assert.deepEqual(run(looks), [["down"], [], ["down"], [], ["down"], ["down"]]);
  });

  test("letting go and pressing again moves at once, and the delay starts over", () => {
    const right = pad({ x: 1 });
    assert.deepEqual(
      run([[0, right], [100, pad()], [150, right], [150 + REPEAT_DELAY_MS - 1, right], [150 + REPEAT_DELAY_MS, right]]),
      [["right"], [], ["right"], [], ["right"]],
    );
  });

  test("turning from one direction to another moves at once", () => {
    assert.deepEqual(run([[0, pad({ down: [12] })], [50, pad({ down: [15] })]]), [["up"], ["right"]]);
  });

  test("the stick held past the threshold repeats as the D-pad does", () => {
    const up = pad({ y: -0.8 });
    assert.deepEqual(run([[0, up], [REPEAT_DELAY_MS, up]]), [["up"], ["up"]]);
  });
});
