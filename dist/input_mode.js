// Which kind of input the player used last: the keyboard, the pointer or a gamepad. The body's
// classes say it to the style sheet: `input-keys` after the keyboard or a gamepad, so the focus
// ring shows whatever the browser thinks of the last focus change, and `input-gamepad` while a
// gamepad is in use, which shows the gamepad's hint bar. What the bar says is drawn here too.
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

  // The gamepad's hint bar: what each button does where the player is. `screen` is the shown
  // screen's id, `dialog` whether the dialog is open, `lastStep` whether the wizard's step on
  // screen is its last, where Start saves and the shoulders lead no further, `menuReached`
  // whether the menu was shown, which the error screen's B then goes back to.
  const MOVE = Object.freeze([
    ["dpad", "move"],
    ["a", "select"],
  ]);
  const HINTS = Object.freeze({
    dialog: [...MOVE, ["b", "cancel"]],
    "screen-question": [...MOVE, ["b", "back"], ["start", "next"], ["shoulders", "steps"]],
    "screen-question last": [...MOVE, ["b", "back"], ["start", "save"], ["lb", "previousStep"]],
    "screen-controls": [...MOVE, ["b", "back"], ["start", "save"]],
    "screen-review": [...MOVE, ["b", "back"], ["start", "save"]],
    "screen-restore": [...MOVE, ["b", "back"]],
    "screen-error menu": [...MOVE, ["b", "back"]],
  });

  function hintsFor({ screen, dialog, lastStep, menuReached }) {
    if (dialog) return HINTS.dialog;
    let key = screen;
    if (screen === "screen-question" && lastStep) key = `${screen} last`;
    else if (screen === "screen-error" && menuReached) key = `${screen} menu`;
    return Object.prototype.hasOwnProperty.call(HINTS, key) ? HINTS[key] : MOVE;
  }

  const hintContext = { screen: null, dialog: false, lastStep: false, menuReached: false };

  // Takes what changed of the context (any of those above) and draws the bar.
  function showHints(change) {
    Object.assign(hintContext, change);
    const bar = document.getElementById("gamepad-hints");
    if (!bar) return;
    bar.replaceChildren(
      ...hintsFor(hintContext).map(([button, hint]) => {
        const item = document.createElement("span");
        item.className = "gamepad-hints__item";
        const cap = document.createElement("span");
        cap.className = "gamepad-hints__button";
        cap.textContent = t(`gamepad.buttons.${button}`);
        const text = document.createElement("span");
        text.textContent = t(`gamepad.hints.${hint}`);
        item.append(cap, text);
        return item;
      }),
    );
  }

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
    document.addEventListener("tunewright:language", () => showHints({}));
    use("keyboard");
  }

  page.inputMode = Object.freeze({ init, use, current, gamepadGone, showHints });
  if (typeof module === "object" && module.exports) module.exports = page.inputMode;
})(typeof window !== "undefined" ? window : globalThis);
