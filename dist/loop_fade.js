// A looping preview clip goes through black at its loop point. The opacity follows the clip's own
// time and length on every animation frame, the fade-out reaches zero a frame before the clip's
// end, and the page restarts the clip itself, only once a black frame is on screen. Left to the
// media element's own loop, the jump comes whenever the decoder gets there, between two of the
// page's frames, and a slow window catches the fade-out part-way.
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

  function startPlayback(video) {
    try {
      const playing = video.play();
      if (playing && typeof playing.catch === "function") playing.catch(() => {});
    } catch (refused) {
      // A clip that will not start stays on its frame; nothing to tell.
    }
  }

  // Drives a clip's fades and loop. `wanted()` says whether the clip may play at all (the
  // playback rules of clip_playback.js). Returns `resume`, which starts the clip again once it
  // may play, going through black if it stopped at its end.
  function attachPreviewVideoLoopFade(video, fadeInMs, fadeOutMs, wanted = () => true) {
    video.loop = false;
    const clock = frameClock();
    // The opacity the last animation frame left, which is what the window last drew: an event
    // between two frames may set black, but the window shows it only on the next frame.
    let drawn = null;
    let scheduled = false;
    let fresh = true;

    const update = () => {
      const frame = loopFrame({
        duration: video.duration,
        time: Number(video.currentTime) || 0,
        ended: video.ended === true,
        shownOpacity: drawn,
        fadeInMs,
        fadeOutMs,
        frameSeconds: clock.longest(),
      });
      if (frame.opacity !== null) video.style.opacity = String(frame.opacity);
      if (frame.restart && wanted()) {
        try {
          video.currentTime = 0;
        } catch (refused) {
          // Not seekable yet; play() below starts an ended clip from its beginning anyway.
        }
        if (video.paused) startPlayback(video);
      }
      return frame;
    };

    // Frames run while the clip plays, and at its end until it has gone round.
    const waitingToLoop = () => video.ended === true && wanted();
    const onFrame = (now) => {
      scheduled = false;
      if (!video.isConnected) return;
      clock.tick(now, fresh);
      fresh = false;
      const frame = update();
      if (frame.opacity !== null) drawn = frame.opacity;
      if (!video.paused || waitingToLoop()) schedule();
    };
    const schedule = () => {
      if (scheduled) return;
      scheduled = true;
      root.requestAnimationFrame(onFrame);
    };
    const restartClock = () => {
      if (!scheduled) fresh = true;
      schedule();
    };

    ["loadedmetadata", "seeked"].forEach((name) => video.addEventListener(name, update));
    video.addEventListener("play", restartClock);
    video.addEventListener("ended", () => {
      update();
      restartClock();
    });

    return {
      update,
      resume() {
        if (video.ended) restartClock();
        else if (video.paused) startPlayback(video);
      },
    };
  }

  page.loopFade = Object.freeze({ loopFadeOpacity, loopFrame, frameClock, startPlayback, attachPreviewVideoLoopFade });
  if (typeof module === "object" && module.exports) module.exports = page.loopFade;
})(typeof window !== "undefined" ? window : globalThis);
