// Pure: how a looping preview clip goes through black at its loop point. The opacity follows the
// clip's own time and length on every animation frame, the fade-out reaches zero a frame before
// the clip's end, and the clip is restarted by the page, only once a black frame is on screen.
// Left to the media element's own loop, the jump comes whenever the decoder gets there, between
// two of the page's frames, and a slow window catches the fade-out part-way. clip_loop.js plays
// a clip by these rules.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  const isFiniteNumber = (value) => typeof value === "number" && Number.isFinite(value);
  const clamp01 = (value) => Math.min(1, Math.max(0, value));
  const seconds = (ms) => Math.max(0, Number(ms) || 0) / 1000;

  // How many of the latest frame gaps count when guessing the next one, and the longest gap
  // worth planning for (a window that draws less often than this is stalled, not slow).
  const FRAME_HISTORY = 8;
  const LONGEST_FRAME_S = 0.25;
  const DEFAULT_FRAME_S = 1 / 60;

  // The opacity at `time` seconds into a clip of `duration` seconds whose last `lead` seconds stay
  // black: rising from 0 over the fade-in, falling to 0 over the fade-out. Fades that do not fit
  // into the clip share it in proportion.
  function loopFadeOpacity(duration, time, fadeInMs, fadeOutMs, lead = 0) {
    const end = Math.max(0, duration - Math.max(0, lead));
    let fadeIn = seconds(fadeInMs);
    let fadeOut = seconds(fadeOutMs);
    if (fadeIn + fadeOut > end) {
      const scale = fadeIn + fadeOut > 0 ? end / (fadeIn + fadeOut) : 0;
      fadeIn *= scale;
      fadeOut *= scale;
    }
    if (fadeOut > 0 && time >= end) return 0;
    let opacity = 1;
    if (fadeIn > 0 && time < fadeIn) opacity = time / fadeIn;
    else if (fadeOut > 0 && time > end - fadeOut) opacity = (end - time) / fadeOut;
    return clamp01(opacity);
  }

  // One animation frame of a looping clip: the opacity to show (null: leave it, the clip's length
  // is unknown) and whether to restart the clip now.
  //
  // The fade-out ends `lead` seconds early, `lead` being the longest recent gap between two
  // frames, so the last frame drawn before the end is already black however seldom the window
  // draws. The clip may also end before its stated length (`ended`), which counts as the end.
  // The restart waits until black has been shown (`shownOpacity` 0, set on an earlier frame), so
  // the jump is never seen. Without a fade-out the clip simply starts again when it ends.
  function loopFrame({ duration, time, ended, shownOpacity, fadeInMs, fadeOutMs, frameSeconds }) {
    if (!isFiniteNumber(duration) || duration <= 0) return { opacity: null, restart: ended === true };
    const fadeOut = seconds(fadeOutMs);
    if (fadeOut === 0) return { opacity: loopFadeOpacity(duration, time, fadeInMs, 0), restart: ended === true };
    const frame = isFiniteNumber(frameSeconds) ? Math.max(0, frameSeconds) : DEFAULT_FRAME_S;
    const lead = Math.min(frame, fadeOut / 2, duration / 4);
    const atEnd = ended === true || time >= duration - lead;
    if (atEnd) return { opacity: 0, restart: shownOpacity === 0 };
    return { opacity: loopFadeOpacity(duration, time, fadeInMs, fadeOutMs, lead), restart: false };
  }

  // The gaps between the latest animation frames, for the guess of how long the next one takes.
  function frameClock() {
    const gaps = [];
    let last = null;
    return {
      // `now` is the frame's time stamp; `fresh` starts counting again after a pause.
      tick(now, fresh) {
        if (!fresh && last !== null && isFiniteNumber(now) && now > last) {
          gaps.push(Math.min((now - last) / 1000, LONGEST_FRAME_S));
          if (gaps.length > FRAME_HISTORY) gaps.shift();
        }
        last = isFiniteNumber(now) ? now : null;
      },
      longest: () => (gaps.length > 0 ? Math.max(...gaps) : DEFAULT_FRAME_S),
    };
  }

  page.loopFade = Object.freeze({ loopFrame, frameClock });
  if (typeof module === "object" && module.exports) module.exports = page.loopFade;
})(typeof window !== "undefined" ? window : globalThis);
