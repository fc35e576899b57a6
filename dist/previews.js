// The preview area of an option card: its frame, which follows the screen shape the player chose,
// and its media, a picture, a looping clip that goes round through black (loop_fade.js) and plays
// only while it can be seen (clip_playback.js), or a greyed still from the middle of a clip. Media come from the wizard's project folder on the local disk.
//
// The wizard screen describes the card's surroundings as a preview context:
// { projectDir, meta, answers } (the wizard's folder and meta, the answers given so far).
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { joinPath, localFileUrl } = page.bridge;
  const { answerOf } = page.wizardAnswers;
  const clipLoop = page.clipLoop;
  const clipPlayback = page.clipPlayback;

  const PREVIEW_VIDEO_EXT = /\.webm$/i;
  const DEFAULT_PREVIEW_FADE_MS = 500;
  const DEFAULT_PREVIEW_STILL_DARKEN = 0.4;
  const PREVIEW_STILL_SEEK_RATIO = 0.5;
  const DEFAULT_WIDESCREEN_PREVIEW_STEP_ID = "aspect_ratio";
  const DEFAULT_WIDESCREEN_PREVIEW_OPTION_ID = "widescreen";
  // The HUD step, whose cards show the pack's own HUD pictures, the layout step whose answer picks
  // their set, and the options that name a picture. The back end names them too
  // (src/core/wizard/named_steps.hpp), as it does the default framing above, and a page test
  // holds the two to the same names.
  const HUD_STEPS = Object.freeze({
    scaleStepId: "hud_scale",
    layoutStepId: "hud_layout",
    layoutOriginalOptionId: "original",
    scaleExpandedOptionId: "expanded",
  });

  const FRAME_CROP = "preview-thumb--crop";
  const FRAME_WIDESCREEN = "preview-thumb--widescreen";
  const FRAME_PILLARBOX = "preview-thumb--pillarbox";
  // A seek that keeps landing off the wanted frame (a clip without an index, say) must not keep
  // the still seeking for ever.
  const STILL_MAX_SEEKS = 3;
  const STILL_SEEK_TOLERANCE_S = 0.05;

  const isFiniteNumber = (value) => typeof value === "number" && Number.isFinite(value);
  const clamp01 = (value) => Math.min(1, Math.max(0, value));
  const isVideoPath = (path) => PREVIEW_VIDEO_EXT.test(path);

  // ---------- Framing ----------

  // The step where the screen shape is chosen, and its widescreen option.
  function previewWidescreenConfig(meta) {
    const given = meta || {};
    return {
      stepId: given.preview_letterbox_step_id ?? DEFAULT_WIDESCREEN_PREVIEW_STEP_ID,
      optionId: given.preview_letterbox_option_id ?? DEFAULT_WIDESCREEN_PREVIEW_OPTION_ID,
    };
  }

  function resolvePreviewThumbClass(context, step, option) {
    if (step.id === "template") return FRAME_WIDESCREEN;
    const { stepId, optionId } = previewWidescreenConfig(context.meta);
    if (step.id === stepId) return option.id === optionId ? FRAME_WIDESCREEN : FRAME_PILLARBOX;
    if (answerOf(context.answers, stepId) === optionId) return FRAME_WIDESCREEN;
    return FRAME_CROP;
  }

  function applyPreviewThumbMode(area, context, step, option) {
    area.classList.remove(FRAME_CROP, FRAME_WIDESCREEN, FRAME_PILLARBOX);
    area.classList.add(resolvePreviewThumbClass(context, step, option));
  }

  // ---------- Choosing the media ----------

  // The HUD pictures are one set of four, picked by the layout chosen on the step before.
  function previewImagePath(context, step, option) {
    if (step.id === HUD_STEPS.scaleStepId) {
      const originalLayout = answerOf(context.answers, HUD_STEPS.layoutStepId) === HUD_STEPS.layoutOriginalOptionId;
      const layout = originalLayout ? "vanilla" : "modern";
      const scale = option.id === HUD_STEPS.scaleExpandedOptionId ? "expanded" : "original";
      return `assets/hud_${layout}_${scale}.jpg`;
    }
    return typeof option.image === "string" ? option.image : "";
  }

  function fadeLength(own, shared) {
    if (isFiniteNumber(own)) return own;
    return isFiniteNumber(shared) ? shared : DEFAULT_PREVIEW_FADE_MS;
  }

  const stillBrightness = (darken) => (isFiniteNumber(darken) ? clamp01(darken) : DEFAULT_PREVIEW_STILL_DARKEN);

  function mountOptionPreview(area, context, step, option) {
    const stillFrom = typeof option.preview_still_from === "string" ? option.preview_still_from.trim() : "";
    if (stillFrom !== "") {
      if (!isVideoPath(stillFrom)) return null;
      return mountVideoStill(area, context.projectDir, stillFrom, `grayscale(1) brightness(${stillBrightness(option.preview_still_darken)})`);
    }
    const path = previewImagePath(context, step, option);
    if (path === "") return null;
    // Where motion is reduced a clip shows its still, in its own colours.
    if (isVideoPath(path) && page.motion.reduced()) return mountVideoStill(area, context.projectDir, path, "");
    if (isVideoPath(path)) {
      const meta = context.meta || {};
      return mountLoopingVideo(
        area,
        context.projectDir,
        path,
        fadeLength(option.preview_fade_in_ms, meta.preview_fade_in_ms),
        fadeLength(option.preview_fade_out_ms, meta.preview_fade_out_ms),
      );
    }
    return mountImage(area, context.projectDir, path);
  }

  // ---------- Loading ----------

  function previewAssetUrl(projectDir, relativePath) {
    return Promise.resolve()
      .then(() => joinPath(projectDir, relativePath))
      .then((absolutePath) => localFileUrl(absolutePath));
  }

  // Adds the element at once and gives it its source when the address is known. A failure
  // leaves the black area behind, silently and for good.
  function attachPreviewMedia(area, element, projectDir, relativePath, useUrl) {
    element.addEventListener("error", () => element.remove(), { once: true });
    area.appendChild(element);
    previewAssetUrl(projectDir, relativePath).then(
      (url) => {
        // The step may have been redrawn meanwhile; a detached clip would only decode for
        // nobody.
        if (element.isConnected) useUrl(url);
      },
      () => element.remove(),
    );
    return element;
  }

  function mountImage(area, projectDir, relativePath) {
    const image = document.createElement("img");
    image.className = "option-card__image";
    image.alt = "";
    image.decoding = "async";
    image.draggable = false;
    return attachPreviewMedia(area, image, projectDir, relativePath, (url) => {
      image.src = url;
    });
  }

  function createPreviewVideo(className) {
    const video = document.createElement("video");
    video.className = className;
    video.muted = true;
    video.setAttribute("muted", "");
    video.setAttribute("playsinline", "");
    video.preload = "auto";
    video.draggable = false;
    return video;
  }

  // ---------- Looping clips ----------

  // The clip goes round through black (loop_fade.js) and plays only while the player can see it
  // (clip_playback.js), so it neither loops nor starts by itself.
  function mountLoopingVideo(area, projectDir, relativePath, fadeInMs, fadeOutMs) {
    const video = createPreviewVideo("option-card__video");
    video.autoplay = false;
    const loop = clipLoop.attach(video, fadeInMs, fadeOutMs, () => clipPlayback.isWanted(video));
    attachPreviewMedia(area, video, projectDir, relativePath, (url) => {
      video.src = url;
      clipPlayback.refresh(video);
    });
    clipPlayback.register(video, loop.resume);
    return video;
  }

  // ---------- Stills ----------

  // One frame from the middle of a clip, under the CSS `filter` given ("" for none).
  function mountVideoStill(area, projectDir, relativePath, filter) {
    const video = createPreviewVideo("option-card__video option-card__video--still");
    video.loop = false;
    video.autoplay = false;
    video.style.filter = filter;

    let parked = false;
    let seeks = 0;
    const park = () => {
      if (parked) return;
      const duration = video.duration;
      const target = isFiniteNumber(duration) && duration > 0 ? duration * PREVIEW_STILL_SEEK_RATIO : 0;
      if (Math.abs((Number(video.currentTime) || 0) - target) > STILL_SEEK_TOLERANCE_S && seeks < STILL_MAX_SEEKS) {
        try {
          seeks += 1;
          video.currentTime = target;
          return;
        } catch (refused) {
          // Parked on whatever frame it has.
        }
      }
      parked = true;
      try {
        video.pause();
      } catch (refused) {
        // Not playing in the first place.
      }
    };
    ["loadedmetadata", "loadeddata", "seeked"].forEach((name) => video.addEventListener(name, park));
    return attachPreviewMedia(area, video, projectDir, relativePath, (url) => {
      video.src = url;
      video.load();
    });
  }

  // Empties the clips before their cards go, so the decoder lets go of them at once instead of
  // whenever the elements are collected.
  function releasePreviewMedia(container) {
    if (!container) return;
    container.querySelectorAll("video").forEach((video) => {
      clipPlayback.forget(video);
      try {
        video.pause();
        video.removeAttribute("src");
        video.load();
      } catch (ignored) {
        // A clip that cannot be emptied is dropped with its card anyway.
      }
    });
  }

  page.previews = Object.freeze({
    HUD_STEPS,
    previewWidescreenConfig,
    applyPreviewThumbMode,
    mountOptionPreview,
    releasePreviewMedia,
  });
  if (typeof module === "object" && module.exports) module.exports = page.previews;
})(typeof window !== "undefined" ? window : globalThis);
