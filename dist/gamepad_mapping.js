// What a gamepad's buttons and left stick mean to the page, for pads in the standard layout:
// the D-pad or the stick moves the focus as the arrow keys do, repeating while held; A, B,
// Start and the shoulder buttons act once per press. Plain functions of the pad's state and
// the time; no page, no state of its own.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  // Button numbers of the standard layout and what a press of each does.
  const BUTTON_ACTIONS = Object.freeze([
    [0, "activate"], // A, the bottom face button
    [1, "back"], // B, the right face button
    [9, "start"],
    [4, "previousStep"], // left shoulder
    [5, "nextStep"], // right shoulder
  ]);
  const DPAD = Object.freeze([
    [12, "up"],
    [13, "down"],
    [14, "left"],
    [15, "right"],
  ]);
  // How far the stick must lean before it counts, as a share of its full travel.
  const STICK_THRESHOLD = 0.5;
  // A held direction moves once, then again after the delay, then at the interval: long enough
  // that a single press never moves twice, short enough to cross a long list.
  const REPEAT_DELAY_MS = 400;
  const REPEAT_INTERVAL_MS = 120;

  const isPressed = (button) =>
    button !== undefined && button !== null && (typeof button === "object" ? button.pressed === true : button > 0.5);

  function stickDirection(axes) {
    const x = Number(axes[0]) || 0;
    const y = Number(axes[1]) || 0;
    if (Math.max(Math.abs(x), Math.abs(y)) < STICK_THRESHOLD) return null;
    if (Math.abs(x) >= Math.abs(y)) return x < 0 ? "left" : "right";
    return y < 0 ? "up" : "down";
  }

  // The pad as the page reads it: the one direction held (the D-pad wins over the stick) and
  // the actions whose buttons are down.
  function readPad(pad) {
    const buttons = (pad && pad.buttons) || [];
    const axes = (pad && pad.axes) || [];
    const dpad = DPAD.find(([index]) => isPressed(buttons[index]));
    return {
      direction: dpad ? dpad[1] : stickDirection(axes),
      held: BUTTON_ACTIONS.filter(([index]) => isPressed(buttons[index])).map(([, action]) => action),
    };
  }

  const NOTHING_HELD = Object.freeze({ direction: null, held: [], repeatAt: 0 });

  // One look at the pad at time `now` (milliseconds): the actions it gives and what to remember
  // for the next look. `memory` is what the previous look returned, or undefined at first.
  function stepPad(memory, reading, now) {
    const before = memory || NOTHING_HELD;
    const actions = [];
    let repeatAt = before.repeatAt;
    if (reading.direction !== null) {
      if (reading.direction !== before.direction) {
        actions.push(reading.direction);
        repeatAt = now + REPEAT_DELAY_MS;
      } else if (now >= repeatAt) {
        actions.push(reading.direction);
        repeatAt = now + REPEAT_INTERVAL_MS;
      }
    }
    reading.held.forEach((action) => {
      if (!before.held.includes(action)) actions.push(action);
    });
    return { actions, memory: { direction: reading.direction, held: reading.held, repeatAt } };
  }

  page.gamepadMapping = Object.freeze({ readPad, stepPad });
  if (typeof module === "object" && module.exports) module.exports = page.gamepadMapping;
})(typeof window !== "undefined" ? window : globalThis);
