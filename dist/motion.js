// Whether the page moves: preview clips that play, their fades, the progress bar's slide. Held
// still where the desktop asks for reduced motion, or where the player turned on the landing
// screen's switch (for systems that do not say), which the game folder's settings keep (the
// window's own storage does not outlive it). The body's `reduce-motion` class tells the style
// sheet; the clips ask `reduced()`.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { invoke } = page.bridge;

  const QUERY = "(prefers-reduced-motion: reduce)";
  const BODY_CLASS = "reduce-motion";
  const SWITCH_ID = "landing-motion-button";

  // Told when motion is turned on or off.
  const listeners = [];
  // The player's choice: kept from an earlier start, or made on the switch in this one.
  let chosen = false;

  const query = () => (typeof root.matchMedia === "function" ? root.matchMedia(QUERY) : null);

  function systemAsks() {
    const media = query();
    return media !== null && media.matches === true;
  }

  const playerAsks = () => chosen;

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
    chosen = on;
    apply();
    // A choice that cannot be kept still holds for this window.
    invoke("save_settings", { reduceMotion: on }).catch(() => {});
  }

  // The choice the settings kept (`reduceMotion`: true, false or null for none).
  function useKept(reduceMotion) {
    chosen = reduceMotion === true;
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

  page.motion = Object.freeze({ init, reduced, onChange, useKept });
  if (typeof module === "object" && module.exports) module.exports = page.motion;
})(typeof window !== "undefined" ? window : globalThis);
