// One way round the page for the keyboard and the gamepad alike. A key or a gamepad press
// becomes an action ("up", "back", "activate", ...) that goes to whatever has the keys: the
// dialog while it is open, else the shown screen. A screen with its own rules registers them;
// the others (the landing and error screens) move through their buttons in order.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const screens = () => page.screens;

  const KEY_ACTIONS = Object.freeze({
    Escape: "back",
    ArrowUp: "up",
    ArrowDown: "down",
    ArrowLeft: "left",
    ArrowRight: "right",
    PageUp: "pageUp",
    PageDown: "pageDown",
    Enter: "enter",
    Tab: "tab",
  });

  // Screen id -> navigate(action, event), which says whether it used the action; `event` is the
  // key press, or null for a gamepad.
  const screenRules = new Map();

  function register(screenId, navigate) {
    screenRules.set(screenId, navigate);
  }

  function actionForKey(event) {
    const action = Object.prototype.hasOwnProperty.call(KEY_ACTIONS, event.key) ? KEY_ACTIONS[event.key] : null;
    return action === "tab" && event.shiftKey ? "tabBack" : action;
  }

  // Moves the focus `delta` stops through `container`; the Tab key wraps round, the arrows stop
  // at the ends. From outside the container the first (or, backwards, the last) stop is taken.
  function moveAmong(container, delta, wrap) {
    const stops = screens().focusablesIn(container);
    if (stops.length === 0) return false;
    const at = stops.indexOf(document.activeElement);
    let next;
    if (at < 0) next = delta > 0 ? 0 : stops.length - 1;
    else if (wrap) next = (at + delta + stops.length) % stops.length;
    else next = Math.min(Math.max(at + delta, 0), stops.length - 1);
    stops[next].focus();
    return true;
  }

  const DIALOG_MOVES = Object.freeze({ tab: [1, true], tabBack: [-1, true], left: [-1], up: [-1], right: [1], down: [1] });

  // In the dialog the keys never leave it: Tab and the arrows go round its buttons, Escape (B)
  // cancels, and Enter is left to the focused button.
  function navigateDialog(action) {
    const dialog = screens().activeLayer();
    if (Object.prototype.hasOwnProperty.call(DIALOG_MOVES, action)) {
      const [delta, wrap] = DIALOG_MOVES[action];
      moveAmong(dialog, delta, wrap === true);
      return true;
    }
    if (action === "back") {
      screens().cancelDialog();
      return true;
    }
    if (action === "activate") {
      screens().focusScreen();
      return true;
    }
    return false;
  }

  // A screen without rules of its own: the arrows go through its buttons in order.
  function navigateInOrder(screenId, action) {
    const section = document.getElementById(screenId);
    if (action === "up" || action === "left") return moveAmong(section, -1, false);
    if (action === "down" || action === "right") return moveAmong(section, 1, false);
    if (action === "activate") {
      screens().focusScreen();
      return true;
    }
    return false;
  }

  function handle(action, event) {
    if (screens().isDialogOpen()) return navigateDialog(action);
    const screen = screens().currentScreen();
    if (screen === null) return false;
    const rules = screenRules.get(screen);
    if (rules && rules(action, event)) return true;
    return navigateInOrder(screen, action);
  }

  // The gamepad's A presses the focused button, as Enter or Space would; with the focus on
  // nothing it first brings the focus back to the screen, so the next press acts on what the
  // player can see.
  function pressFocused() {
    const focused = document.activeElement;
    const layer = screens().activeLayer();
    if (!focused || focused.tagName !== "BUTTON" || focused.disabled || !layer || !layer.contains(focused)) return false;
    focused.click();
    return true;
  }

  // An action from the gamepad.
  function perform(action) {
    if (action === "activate" && pressFocused()) return true;
    return handle(action, null);
  }

  function onKey(event) {
    if (event.defaultPrevented) return;
    const action = actionForKey(event);
    if (action === null) return;
    if (handle(action, event)) event.preventDefault();
  }

  let ready = false;

  function init() {
    if (ready) return;
    ready = true;
    document.addEventListener("keydown", onKey);
  }

  page.navigation = Object.freeze({ init, register, perform });
  if (typeof module === "object" && module.exports) module.exports = page.navigation;
})(typeof window !== "undefined" ? window : globalThis);
