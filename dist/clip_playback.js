// Which preview clips play. A playing clip costs about a whole core with software rendering, and
// the same whether anyone sees it or not, so a clip plays only while it belongs to the wizard step
// on screen, shows inside the window (not scrolled out of the card grid), and the window is both
// focused and visible. Every other clip pauses on its frame and goes on from there when it comes
// back.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const screens = () => page.screens;

  const WIZARD_SCREEN = "screen-question";
  const GRID_ID = "options-grid";

  // The rule itself: every condition must hold. Where motion is reduced nothing plays.
  function clipShouldPlay({ inShownStep, onScreen, windowFocused, pageVisible, motionAllowed = true }) {
    return inShownStep === true && onScreen === true && windowFocused === true && pageVisible === true && motionAllowed === true;
  }

  // Clip -> { onScreen, joined, resume }.
  const clips = new Map();
  let observer = null;

  // Read when asked rather than kept: the window's focus and visibility events only say when to
  // ask again.
  const windowFocused = () => (typeof document.hasFocus === "function" ? document.hasFocus() : true);
  const pageVisible = () => document.visibilityState !== "hidden";

  function inShownStep(video) {
    if (!video.isConnected || !screens().isShown(WIZARD_SCREEN)) return false;
    const grid = document.getElementById(GRID_ID);
    return grid !== null && grid.contains(video);
  }

  function conditionsOf(video) {
    const entry = clips.get(video);
    return {
      inShownStep: inShownStep(video),
      onScreen: entry !== undefined && entry.onScreen,
      windowFocused: windowFocused(),
      pageVisible: pageVisible(),
      motionAllowed: !page.motion.reduced(),
    };
  }

  const isWanted = (video) => clips.has(video) && clipShouldPlay(conditionsOf(video));

  function forget(video) {
    clips.delete(video);
    if (observer) observer.unobserve(video);
  }

  // Plays or pauses one clip as the rule says. A clip is mounted before its card joins the
  // grid; once it has been on the page, leaving it is for good and the clip is forgotten.
  function refresh(video) {
    const entry = clips.get(video);
    if (!entry) return;
    if (video.isConnected) entry.joined = true;
    else if (entry.joined) forget(video);
    if (isWanted(video)) {
      // A clip without its source yet starts when it gets one.
      if (video.currentSrc || video.getAttribute("src")) entry.resume();
    } else if (!video.paused) {
      try {
        video.pause();
      } catch (ignored) {
        // Not playing after all.
      }
    }
  }

  const refreshAll = () => [...clips.keys()].forEach(refresh);

  // Where the window cannot tell which clips are inside it, they all count as shown.
  function watchOnScreen() {
    if (typeof root.IntersectionObserver !== "function") return null;
    return new root.IntersectionObserver((entries) => {
      for (const { target, isIntersecting } of entries) {
        const entry = clips.get(target);
        if (!entry) continue;
        entry.onScreen = isIntersecting;
        refresh(target);
      }
    });
  }

  // Takes a looping clip under the rule. `resume` starts it again (the loop fade's resume, which
  // knows about a clip stopped at its end). It stays paused until the window says it is on
  // screen.
  function register(video, resume) {
    clips.set(video, { onScreen: observer === null, joined: false, resume });
    if (observer) observer.observe(video);
    refresh(video);
  }

  let ready = false;

  function init() {
    if (ready) return;
    ready = true;
    observer = watchOnScreen();
    // Only the window's own focus events: those of the page's elements do not bubble up to it.
    root.addEventListener("focus", refreshAll);
    root.addEventListener("blur", refreshAll);
    document.addEventListener("visibilitychange", refreshAll);
    screens().onScreenChange(refreshAll);
    page.motion.onChange(refreshAll);
  }

  page.clipPlayback = Object.freeze({ init, register, refresh, forget, isWanted });
  if (typeof module === "object" && module.exports) module.exports = page.clipPlayback;
})(typeof window !== "undefined" ? window : globalThis);
