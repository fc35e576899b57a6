// Whether the page moves: preview clips that play, their fades, the progress bar's slide. Held
// still where the desktop asks for reduced motion, or where the player turned on the landing
// screen's switch (for systems that do not say), which the page keeps in its own storage. The
// body's `reduce-motion` class tells the style sheet; the clips ask `reduced()`.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  const QUERY = "(prefers-reduced-motion: reduce)";
  const STORE_KEY = "tunewright.reduceMotion";
  const BODY_CLASS = "reduce-motion";
  const SWITCH_ID = "landing-motion-button";

  // Told when motion is turned on or off.
  const listeners = [];
  // The player's choice where the page's storage is refused: kept until the window closes.
  let chosenHere = false;

  const query = () => (typeof root.matchMedia === "function" ? root.matchMedia(QUERY) : null);

  function systemAsks() {
    const media = query();
    return media !== null && media.matches === true;
  }

  function playerAsks() {
    try {
      return root.localStorage.getItem(STORE_KEY) === "on";
    } catch (refused) {
      return chosenHere;
    }
  }

  const reduced = () => systemAsks() || playerAsks();

  // The switch shows what holds; while the desktop asks, the desktop decides and the switch waits.
  function apply() {
    const on = reduced();
    document.body.classList.toggle(BODY_CLASS, on);
    const toggle = document.getElementById(SWITCH_ID);
    if (toggle) {
      toggle.setAttribute("aria-pressed", on ? "true" : "false");
      toggle.disabled = systemAsks();
    }
    listeners.forEach((listener) => listener(on));
  }

  function choose(on) {
    chosenHere = on;
    try {
      if (on) root.localStorage.setItem(STORE_KEY, "on");
      else root.localStorage.removeItem(STORE_KEY);
    } catch (refused) {
      // Kept for this window only.
    }
    apply();
  }

  function onChange(listener) {
    listeners.push(listener);
  }

  let ready = false;

  function init() {
    if (ready) return;
    ready = true;
    const toggle = document.getElementById(SWITCH_ID);
    if (toggle) toggle.addEventListener("click", () => choose(!playerAsks()));
    const media = query();
    if (media !== null && typeof media.addEventListener === "function") media.addEventListener("change", apply);
    apply();
  }

  page.motion = Object.freeze({ init, reduced, onChange });
  if (typeof module === "object" && module.exports) module.exports = page.motion;
})(typeof window !== "undefined" ? window : globalThis);
