// Which kind of input the player used last: the keyboard, the pointer or a gamepad. The body's
// classes say it to the style sheet: `input-keys` after the keyboard or a gamepad, so the focus
// ring shows whatever the browser thinks of the last focus change, and `input-gamepad` while a
// gamepad is in use, which shows the gamepad's hint bar.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  const KEYS_CLASS = "input-keys";
  const GAMEPAD_CLASS = "input-gamepad";
  const KINDS = ["keyboard", "pointer", "gamepad"];

  let last = "keyboard";

  function use(kind) {
    if (!KINDS.includes(kind)) return;
    last = kind;
    const { classList } = document.body;
    classList.toggle(KEYS_CLASS, kind !== "pointer");
    classList.toggle(GAMEPAD_CLASS, kind === "gamepad");
  }

  const current = () => last;

  // The last gamepad went away: its hints go, the focus stays visible as for the keyboard.
  function gamepadGone() {
    if (last === "gamepad") use("keyboard");
  }

  let ready = false;

  // Listens before anything else on the page sees the input (a key being captured for the
  // controls screen is swallowed further down). The window opens in keyboard mode: its first
  // screen already has a focused entry, and a player on a couch must see which.
  function init() {
    if (ready) return;
    ready = true;
    root.addEventListener("keydown", () => use("keyboard"), true);
    root.addEventListener("pointerdown", () => use("pointer"), true);
    root.addEventListener("mousedown", () => use("pointer"), true);
    use("keyboard");
  }

  page.inputMode = Object.freeze({ init, use, current, gamepadGone });
  if (typeof module === "object" && module.exports) module.exports = page.inputMode;
})(typeof window !== "undefined" ? window : globalThis);
