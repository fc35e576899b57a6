// A looping preview clip on the page: on every animation frame while it plays, its opacity and
// its restart as loop_fade.js's rules give them from the clip's time and length, and the gaps
// between the window's frames.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { loopFrame, frameClock } = page.loopFade;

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
  function attach(video, fadeInMs, fadeOutMs, wanted = () => true) {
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
      resume() {
        if (video.ended) restartClock();
        else if (video.paused) startPlayback(video);
      },
    };
  }

  page.clipLoop = Object.freeze({ attach });
  if (typeof module === "object" && module.exports) module.exports = page.clipLoop;
})(typeof window !== "undefined" ? window : globalThis);
