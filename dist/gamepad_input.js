// The page's side of the gamepad: looks at the connected pads once a frame, turns what changed
// into actions (gamepad_mapping.js) and hands them to the page's navigation. The pads are read
// only while one is connected and the window has the focus, so an idle window costs nothing and
// a pad in the player's hands does not drive a window in the background.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { readPad, stepPad } = page.gamepadMapping;

  // What the last look saw on each pad, by the pad's index.
  const memories = new Map();
  let frame = null;

  // Only pads in the standard layout: on another one the button numbers mean something else.
  function standardPads() {
    const navigator = root.navigator;
    if (!navigator || typeof navigator.getGamepads !== "function") return [];
    let pads;
    try {
      pads = navigator.getGamepads();
    } catch (error) {
      // A webview without gamepad support refuses the call: no pads.
      return [];
    }
    return [...(pads || [])].filter((pad) => pad && pad.connected !== false && pad.mapping === "standard");
  }

  function act(action) {
    page.inputMode.use("gamepad");
    try {
      page.navigation.perform(action);
    } catch (error) {
      // One action that went wrong must not stop the pad for the rest of the run.
    }
  }

  function poll(now) {
    frame = null;
    for (const pad of standardPads()) {
      const step = stepPad(memories.get(pad.index), readPad(pad), now);
      memories.set(pad.index, step.memory);
      step.actions.forEach(act);
    }
    update();
  }

  // Starts or stops the look once a frame, after a pad came or went, the window's focus changed,
  // or a look was taken.
  function update() {
    const pads = standardPads();
    if (pads.length === 0) {
      memories.clear();
      page.inputMode.gamepadGone();
    }
    if (pads.length > 0 && document.hasFocus()) {
      if (frame === null) frame = root.requestAnimationFrame(poll);
    } else if (frame !== null) {
      root.cancelAnimationFrame(frame);
      frame = null;
    }
  }

  let ready = false;

  function init() {
    if (ready) return;
    ready = true;
    for (const name of ["gamepadconnected", "gamepaddisconnected", "focus", "blur"]) {
      root.addEventListener(name, update);
    }
    update();
  }

  page.gamepadInput = Object.freeze({ init });
  if (typeof module === "object" && module.exports) module.exports = page.gamepadInput;
})(typeof window !== "undefined" ? window : globalThis);
