"use strict";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { deferred, loadPage, settle } = require("./page_harness");
const { pageModules } = require("./page_modules");
const { cardsOf, clickCard, demoWizard, openWizard, option, step } = require("./wizard_fixture");

const previews = pageModules().previews;

const FRAMES = ["preview-thumb--crop", "preview-thumb--widescreen", "preview-thumb--pillarbox"];

function frameOf(element) {
  return FRAMES.filter((name) => element.classList.contains(name));
}

// What the wizard screen tells the previews about a card's surroundings.
function contextOf({ wizard = demoWizard(), answers = {} } = {}) {
  return { projectDir: wizard.project_dir, meta: wizard.meta, answers };
}

// A page with an area in the document to mount previews into.
async function previewPage(bridge = {}) {
  const page = await loadPage(bridge);
  const area = page.document.createElement("span");
  area.className = "option-card__preview preview-thumb";
  page.document.body.appendChild(area);
  return { ...page, area, previews: page.page.previews };
}

// Gives a jsdom clip the clock and length a real one would report; a seek can
// be refused.
function fakeClock(video, { duration, currentTime = 0, refuseSeek = false }) {
  let now = currentTime;
  const seeks = [];
  Object.defineProperty(video, "duration", { configurable: true, get: () => duration });
  Object.defineProperty(video, "currentTime", {
    configurable: true,
    get: () => now,
    set: (value) => {
      if (refuseSeek) throw new Error("InvalidStateError");
      seeks.push(value);
      now = value;
    },
  });
  return {
    seeks,
    at(time) {
      now = time;
    },
  };
}

function assertOpacity(video, expected) {
  if (expected === null) {
    assert.equal(video.style.opacity, "");
    return;
  }
  const actual = Number(video.style.opacity);
  assert.ok(Math.abs(actual - expected) < 1e-9, `opacity ${video.style.opacity}, expected ${expected}`);
}

function fire(window, element, name) {
  element.dispatchEvent(new window.Event(name));
}

// What a card shows for `fields` of an option of `stepId`: the preview's element (null for none)
// in a new area of the page.
async function mountedFor(stepId, fields) {
  const opened = await previewPage();
  const element = opened.previews.mountOptionPreview(opened.area, contextOf(), { id: stepId }, option(stepId, "x", fields));
  return { ...opened, element };
}

// A darkened still of assets/a.webm on the start-up step, with the option's `fields`.
const mountStill = (fields = {}) => mountedFor("startup", { preview_still_from: "assets/a.webm", ...fields });

describe("video paths", () => {
  // [path, the element it shows in: a clip, a picture, or none]
  const paths = [
    ["assets/a.webm", "VIDEO"],
    ["assets/a.WebM", "VIDEO"],
    ["a.webm.jpg", "IMG"],
    ["assets/webm", "IMG"],
    ["a.webmx", "IMG"],
    ["", null],
  ];
  for (const [path, kind] of paths) {
    test(`${JSON.stringify(path)} ${kind === "VIDEO" ? "is" : "is not"} a clip`, async () => {
      const { element } = await mountedFor("cheats", { image: path });
      assert.equal(element === null ? null : element.tagName, kind);
    });
  }
});

describe("framing", () => {
  const configs = [
    ["defaults when meta names nothing", { preview_letterbox_step_id: null, preview_letterbox_option_id: null }, { stepId: "aspect_ratio", optionId: "widescreen" }],
    ["defaults when meta leaves them out", {}, { stepId: "aspect_ratio", optionId: "widescreen" }],
    ["defaults without a wizard", null, { stepId: "aspect_ratio", optionId: "widescreen" }],
    ["the meta's own step and option", { preview_letterbox_step_id: "screen", preview_letterbox_option_id: "wide" }, { stepId: "screen", optionId: "wide" }],
  ];
  for (const [name, meta, expected] of configs) {
    test(`previewWidescreenConfig: ${name}`, () => {
      assert.deepEqual(previews.previewWidescreenConfig(meta), expected);
    });
  }

  // [name, step id, option id, answers, expected class]
  const cases = [
    ["the widescreen option on its own step", "aspect_ratio", "widescreen", {}, "preview-thumb--widescreen"],
    ["another option on the widescreen step", "aspect_ratio", "standard", {}, "preview-thumb--pillarbox"],
    ["the widescreen step even after widescreen was chosen", "aspect_ratio", "standard", { aspect_ratio: "widescreen" }, "preview-thumb--pillarbox"],
    ["a later step after widescreen", "perspective", "first_person", { aspect_ratio: "widescreen" }, "preview-thumb--widescreen"],
    ["a later step after standard", "perspective", "first_person", { aspect_ratio: "standard" }, "preview-thumb--crop"],
    ["a later step before any answer", "cheats", "on", {}, "preview-thumb--crop"],
    ["the template step, always", "template", "anything", { aspect_ratio: "standard" }, "preview-thumb--widescreen"],
  ];
  // The frame `applyPreviewThumbMode` gives a new area.
  async function framing(context, stepId, optionId) {
    const { area, previews: onPage } = await previewPage();
    onPage.applyPreviewThumbMode(area, context, { id: stepId }, { id: optionId });
    return frameOf(area);
  }

  for (const [name, stepId, optionId, answers, expected] of cases) {
    test(`frame: ${name}`, async () => {
      const wizard = demoWizard();
      wizard.meta.preview_letterbox_step_id = null;
      wizard.meta.preview_letterbox_option_id = null;
      assert.deepEqual(await framing(contextOf({ wizard, answers }), stepId, optionId), [expected]);
    });
  }

  test("the frame follows the widescreen step and option named in meta", async () => {
    const wizard = demoWizard();
    wizard.meta.preview_letterbox_step_id = "perspective";
    wizard.meta.preview_letterbox_option_id = "third_person";
    const context = contextOf({ wizard, answers: { aspect_ratio: "widescreen", perspective: "third_person" } });
    assert.deepEqual(await framing(context, "aspect_ratio", "widescreen"), ["preview-thumb--widescreen"]);
    assert.deepEqual(await framing(context, "perspective", "first_person"), ["preview-thumb--pillarbox"]);
    assert.deepEqual(await framing(context, "perspective", "third_person"), ["preview-thumb--widescreen"]);
  });

  test("applyPreviewThumbMode leaves exactly one framing class and the others alone", async () => {
    const { area, previews: onPage } = await previewPage();
    area.classList.add("preview-thumb--widescreen", "preview-thumb--pillarbox");
    onPage.applyPreviewThumbMode(area, contextOf({ answers: { aspect_ratio: "standard" } }), { id: "cheats" }, { id: "on" });
    assert.deepEqual(frameOf(area), ["preview-thumb--crop"]);
    assert.ok(area.classList.contains("option-card__preview") && area.classList.contains("preview-thumb"));
  });

  test("choosing the screen shape reframes its cards and every later step", async () => {
    const { document } = await openWizard();
    const frames = () => cardsOf(document).map((card) => frameOf(card.firstElementChild)[0]);
    assert.deepEqual(frames(), ["preview-thumb--pillarbox", "preview-thumb--widescreen"]);
    clickCard(document, "widescreen");
    assert.deepEqual(frames(), ["preview-thumb--pillarbox", "preview-thumb--widescreen"]);
    document.getElementById("next-button").click();
    assert.deepEqual(frames(), ["preview-thumb--widescreen", "preview-thumb--widescreen"]);
    document.getElementById("back-button").click();
    clickCard(document, "standard");
    document.getElementById("next-button").click();
    assert.deepEqual(frames(), ["preview-thumb--crop", "preview-thumb--crop"]);
  });
});

describe("the names of the steps the page treats by their id", () => {
  // The back end's names of the HUD step, its options and the default framing, as its header
  // writes them.
  function backEndNames() {
    const header = fs.readFileSync(path.join(__dirname, "..", "..", "src", "core", "wizard", "named_steps.hpp"), "utf8");
    const names = {};
    for (const [, name, value] of header.matchAll(/constexpr std::string_view (k\w+) = "([^"]*)";/g)) names[name] = value;
    return names;
  }

  test("are the back end's, each constant of its header with its page copy", () => {
    const { HUD_STEPS } = previews;
    // The framing [meta] falls back to when it names none.
    const framing = previews.previewWidescreenConfig({});
    assert.deepEqual(backEndNames(), {
      kHudScaleStepId: HUD_STEPS.scaleStepId,
      kHudLayoutStepId: HUD_STEPS.layoutStepId,
      kHudLayoutOriginalOptionId: HUD_STEPS.layoutOriginalOptionId,
      kHudScaleExpandedOptionId: HUD_STEPS.scaleExpandedOptionId,
      kDefaultLetterboxStepId: framing.stepId,
      kDefaultLetterboxOptionId: framing.optionId,
    });
  });
});

describe("choice of media", () => {
  // [hud_layout answer, hud_scale option, picture]
  const hud = [
    ["original", "expanded", "assets/hud_vanilla_expanded.jpg"],
    ["original", "original", "assets/hud_vanilla_original.jpg"],
    ["original", "huge", "assets/hud_vanilla_original.jpg"],
    ["modern", "expanded", "assets/hud_modern_expanded.jpg"],
    ["immersive", "original", "assets/hud_modern_original.jpg"],
    [undefined, "expanded", "assets/hud_modern_expanded.jpg"],
  ];
  for (const [layout, scale, picture] of hud) {
    test(`HUD size ${scale} after layout ${layout} shows ${picture}`, async () => {
      const answers = layout === undefined ? {} : { hud_layout: layout };
      const { area, previews: onPage } = await previewPage();
      const chosen = option("hud_scale", scale, { image: "assets/ignored.webm" });
      const shown = onPage.mountOptionPreview(area, contextOf({ answers }), { id: "hud_scale" }, chosen);
      await settle();
      assert.deepEqual([shown.tagName, shown.getAttribute("src")], ["IMG", `file:///games/q/quickforge/${picture}`]);
    });
  }

  // [name, option's fields, the address shown (null: nothing)]
  const images = [
    ["another step shows the option's image", { image: "assets/cheats_on.webm" }, "file:///games/q/quickforge/assets/cheats_on.webm"],
    ["an image that is not a text is none", { image: null }, null],
  ];
  for (const [name, fields, address] of images) {
    test(name, async () => {
      const { area, element } = await mountedFor("cheats", fields);
      await settle();
      assert.equal(element === null ? null : element.getAttribute("src"), address);
      assert.equal(area.children.length, address === null ? 0 : 1);
    });
  }

  const kinds = (area) => [...area.children].map((child) => [child.tagName, child.className]);

  // [name, step id, option fields, expected elements]
  const cases = [
    ["a picture", "cheats", { image: "assets/cheats_off.jpg" }, [["IMG", "option-card__image"]]],
    ["a clip", "cheats", { image: "assets/cheats_on.webm" }, [["VIDEO", "option-card__video"]]],
    ["a clip in capitals", "cheats", { image: "assets/CHEATS_ON.WEBM" }, [["VIDEO", "option-card__video"]]],
    ["nothing for an empty path", "cheats", { image: "" }, []],
    [
      "a still from a clip, not the picture",
      "startup",
      { image: "assets/startup_light.jpg", preview_still_from: "  assets/startup_original.webm " },
      [["VIDEO", "option-card__video option-card__video--still"]],
    ],
    ["nothing for a still from a picture, not the picture either", "startup", { image: "assets/a.jpg", preview_still_from: "assets/b.png" }, []],
    ["the picture when the still path is blank", "startup", { image: "assets/a.jpg", preview_still_from: "   " }, [["IMG", "option-card__image"]]],
  ];
  for (const [name, stepId, fields, expected] of cases) {
    test(name, async () => {
      const { area, previews: onPage } = await previewPage();
      onPage.mountOptionPreview(area, contextOf(), { id: stepId }, option(stepId, "x", fields));
      assert.deepEqual(kinds(area), expected);
    });
  }

  test("the HUD pictures come from the project folder and follow a layout changed on the step before", async () => {
    const { document } = await openWizard();
    const sources = () => cardsOf(document).map((card) => card.querySelector("img").getAttribute("src"));
    for (const optionId of ["standard", "first_person", "original"]) {
      clickCard(document, optionId);
      document.getElementById("next-button").click();
    }
    await settle();
    assert.deepEqual(sources(), [
      "file:///games/q/quickforge/assets/hud_vanilla_original.jpg",
      "file:///games/q/quickforge/assets/hud_vanilla_expanded.jpg",
    ]);
    document.getElementById("back-button").click();
    clickCard(document, "modern");
    document.getElementById("next-button").click();
    await settle();
    assert.deepEqual(sources(), [
      "file:///games/q/quickforge/assets/hud_modern_original.jpg",
      "file:///games/q/quickforge/assets/hud_modern_expanded.jpg",
    ]);
  });
});

describe("loading media", () => {
  test("adds the element at once and gives it the local address of project folder + path when known", async () => {
    const joined = deferred();
    const { area, bridge, previews: onPage } = await previewPage();
    bridge.joinPath = (folder, relative) => {
      bridge.calls.push({ name: "joinPath", args: [folder, relative] });
      return joined.promise;
    };
    const image = onPage.mountOptionPreview(area, contextOf(), { id: "cheats" }, option("cheats", "off", { image: "assets/a b#1.jpg" }));
    assert.equal(image.parentNode, area);
    assert.equal(image.getAttribute("alt"), "");
    assert.equal(image.hasAttribute("src"), false);
    await settle();
    assert.deepEqual(bridge.calls.at(-1), { name: "joinPath", args: ["/games/q/quickforge", "assets/a b#1.jpg"] });
    joined.resolve("/games/q/quickforge/assets/a b#1.jpg");
    await settle();
    assert.deepEqual(bridge.calls.at(-1), { name: "localFileUrl", args: ["/games/q/quickforge/assets/a b#1.jpg"] });
    assert.equal(image.getAttribute("src"), "file:///games/q/quickforge/assets/a b#1.jpg");
  });

  test("a clip's address comes through both bridge operations", async () => {
    const { bridge, element } = await mountedFor("cheats", { image: "assets/x.webm" });
    await settle();
    assert.deepEqual(
      bridge.calls.slice(-2),
      [
        { name: "joinPath", args: ["/games/q/quickforge", "assets/x.webm"] },
        { name: "localFileUrl", args: ["/games/q/quickforge/assets/x.webm"] },
      ],
    );
    assert.equal(element.getAttribute("src"), "file:///games/q/quickforge/assets/x.webm");
  });

  const failures = [
    ["the element reports an error", (window, element) => fire(window, element, "error")],
    ["the path cannot be joined", null],
  ];
  for (const [name, fail] of failures) {
    for (const [kind, fields] of [
      ["picture", { image: "assets/a.jpg" }],
      ["clip", { image: "assets/a.webm" }],
      ["still", { preview_still_from: "assets/a.webm" }],
    ]) {
      test(`a ${kind} is removed silently when ${name}`, async () => {
        const { window, area, bridge, document, previews: onPage } = await previewPage();
        if (!fail) bridge.joinPath = () => Promise.reject("no such folder");
        area.appendChild(document.createElement("i")).className = "badge";
        const element = onPage.mountOptionPreview(area, contextOf(), { id: "startup" }, option("startup", "x", fields));
        await settle();
        if (fail) fail(window, element);
        await settle();
        assert.equal(element.parentNode, null);
        assert.deepEqual([...area.children].map((child) => child.className), ["badge"], "the rest of the area stays");
      });
    }
  }

  test("an error is handled once: a later error does not remove anything else", async () => {
    const { window, area, previews: onPage } = await previewPage();
    const image = onPage.mountOptionPreview(area, contextOf(), { id: "cheats" }, option("cheats", "off", { image: "assets/a.jpg" }));
    fire(window, image, "error");
    area.appendChild(image);
    fire(window, image, "error");
    assert.equal(image.parentNode, area);
  });

  test("a clip redrawn away before its address is known is never given one", async () => {
    const { area, mediaCalls, previews: onPage } = await previewPage();
    const video = onPage.mountOptionPreview(area, contextOf(), { id: "cheats" }, option("cheats", "on", { image: "assets/a.webm" }));
    area.remove();
    await settle();
    assert.equal(video.hasAttribute("src"), false);
    assert.equal(mediaCalls.length, 0);
  });
});

describe("looping clips", () => {
  test("are muted, inline and fully preloaded, and given their address; the page loops and starts them itself", async () => {
    const { area, mediaCalls, previews: onPage } = await previewPage();
    const video = onPage.mountOptionPreview(area, contextOf(), { id: "cheats" }, option("cheats", "on", { image: "assets/a.webm" }));
    assert.equal(video.muted, true);
    assert.equal(video.loop, false);
    assert.equal(video.autoplay, false);
    assert.equal(video.hasAttribute("playsinline"), true);
    assert.equal(video.preload, "auto");
    await settle();
    assert.equal(video.getAttribute("src"), "file:///games/q/quickforge/assets/a.webm");
    // Outside the wizard's grid nothing may play it (clip_playback.test.js has the rule).
    assert.deepEqual(mediaCalls, []);
  });

  test("a refused start is ignored: the clip in the grid stays in place and no rejection goes unhandled", async () => {
    const unhandled = [];
    const onUnhandled = (reason) => unhandled.push(String(reason));
    process.on("unhandledRejection", onUnhandled);
    try {
      const tried = [];
      const { document } = await openWizard(demoWizard(), {
        beforeScripts: (window) => {
          window.HTMLMediaElement.prototype.play = function () {
            tried.push(this);
            return window.Promise.reject(new window.Error("NotAllowedError"));
          };
        },
      });
      await settle();
      const video = document.querySelector("#options-grid video");
      assert.deepEqual(tried, [video], "the clip of the step on screen was started");
      assert.equal(video.parentNode, cardsOf(document)[1].querySelector(".option-card__preview"));
      assert.equal(video.getAttribute("src"), "file:///games/q/quickforge/assets/screen_widescreen.webm");
      await settle();
      assert.deepEqual(unhandled, []);
    } finally {
      process.off("unhandledRejection", onUnhandled);
    }
  });

  // Fade lengths: the option's, else the wizard's, else 500 ms. [name, the option's fade-in, the
  // wizard's, the opacity of a 10 s clip at 0.1 s: 0.4, 0.25 or 0.2 of the way in]
  const lengths = [
    ["the option's own", 250, 400, 0.4],
    ["the wizard's", null, 400, 0.25],
    ["500 ms", null, null, 0.2],
    ["an option's 0, which turns the fade off", 0, 400, 1],
  ];
  for (const [name, own, shared, opacity] of lengths) {
    test(`a clip fades in over ${name}`, async () => {
      const wizard = demoWizard();
      wizard.meta.preview_fade_in_ms = shared;
      const { window, area, previews: onPage } = await previewPage();
      const chosen = option("cheats", "on", { image: "assets/a.webm", preview_fade_in_ms: own });
      const video = onPage.mountOptionPreview(area, contextOf({ wizard }), { id: "cheats" }, chosen);
      fakeClock(video, { duration: 10, currentTime: 0.1 });
      fire(window, video, "loadedmetadata");
      assertOpacity(video, opacity);
    });
  }

  test("fade: recomputed on metadata and after seeks", async () => {
    const { window, document, page } = await previewPage();
    const video = document.createElement("video");
    const clock = fakeClock(video, { duration: 4 });
    page.clipLoop.attach(video, 400, 600);
    // A 4 s clip with fades of 0.4 s in and 0.6 s out. The fade-out ends early by the longest
    // recent frame gap; no frame has been drawn yet, so that is one frame at 60 a second (1/60 s,
    // under half the fade-out and a quarter of the clip). Black from 4 - 1/60 s; the fade-out runs
    // over the 0.6 s before that, so at 3.85 s the opacity is (4 - 1/60 - 3.85) / 0.6 =
    // (8/60) / 0.6 = 2/9.
    for (const [time, event, opacity] of [
      [0.2, "loadedmetadata", 0.5],
      [2, "seeked", 1],
      [3.85, "seeked", 2 / 9],
    ]) {
      clock.at(time);
      fire(window, video, event);
      assertOpacity(video, opacity);
    }
  });

  const unknown = [
    ["an unknown length", Number.NaN],
    ["an endless stream", Number.POSITIVE_INFINITY],
    ["a zero length", 0],
  ];
  for (const [name, duration] of unknown) {
    test(`fade: a clip of ${name} keeps full opacity`, async () => {
      const { window, document, page } = await previewPage();
      const video = document.createElement("video");
      fakeClock(video, { duration, currentTime: 0 });
      page.clipLoop.attach(video, 400, 600);
      fire(window, video, "loadedmetadata");
      assertOpacity(video, null);
    });
  }

  // Animation frames by hand, 125 ms apart: a window drawing 8 frames a second.
  function manualFrames(window) {
    const waiting = [];
    let now = 0;
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    return {
      pending: () => waiting.length,
      next() {
        now += 125;
        const due = waiting.splice(0);
        due.forEach((callback) => callback(now));
      },
    };
  }

  test("on its own frames a clip fades out to black, shows black, and only then starts again from 0", async () => {
    let frames;
    const { window, document, mediaCalls, page } = await loadPage({
      beforeScripts: (w) => {
        frames = manualFrames(w);
      },
    });
    const video = document.createElement("video");
    document.body.appendChild(video);
    const clock = fakeClock(video, { duration: 2, currentTime: 0 });
    let ended = false;
    Object.defineProperty(video, "ended", { configurable: true, get: () => ended });
    page.clipLoop.attach(video, 400, 600);
    video.play();
    fire(window, video, "play");

    // The clip's time moves on with the frames until its end, where it stops as a clip that
    // does not loop by itself does.
    const seen = [];
    let time = 0;
    for (let n = 0; n < 40 && clock.seeks.length === 0; n++) {
      frames.next();
      seen.push({ time, opacity: Number(video.style.opacity) });
      time = Math.min(time + 0.125, 2);
      clock.at(time);
      if (time === 2 && !ended) {
        ended = true;
        video.pause();
        fire(window, video, "ended");
      }
    }
    assert.deepEqual(clock.seeks, [0], "restarted once");
    const beforeJump = seen.filter((sample) => sample.time >= 1.5);
    assert.ok(beforeJump.some((sample) => sample.opacity > 0 && sample.opacity < 1), "a fade-out, not a cut");
    assert.equal(seen.at(-1).opacity, 0, "black on the frame before the restart");
    assert.equal(seen.filter((sample) => sample.opacity === 0 && sample.time > 1).length >= 1, true);
    assert.equal(mediaCalls.filter((call) => call.element === video).map((call) => call.name).join(" "), "play pause play");
    assert.ok(frames.pending() > 0, "frames go on after the restart");
  });
});

describe("stills", () => {
  // [option's darkening, brightness]
  const darkening = [
    [0.35, 0.35],
    [1.5, 1],
    [-1, 0],
    [0, 0],
    [null, 0.4],
    [undefined, 0.4],
  ];
  for (const [darken, brightness] of darkening) {
    test(`darkening ${darken} gives brightness ${brightness}`, async () => {
      const { element } = await mountStill({ preview_still_darken: darken });
      assert.equal(element.style.filter, `grayscale(1) brightness(${brightness})`);
    });
  }

  test("are greyed and darkened by the option's factor, muted, inline and fully preloaded, never loop or start, and load once their address is set", async () => {
    const { area, mediaCalls, previews: onPage } = await previewPage();
    const chosen = option("startup", "x", { preview_still_from: "assets/a.webm", preview_still_darken: 0.35 });
    const video = onPage.mountOptionPreview(area, contextOf(), { id: "startup" }, chosen);
    assert.equal(video.className, "option-card__video option-card__video--still");
    assert.equal(video.style.filter, "grayscale(1) brightness(0.35)");
    assert.deepEqual([video.muted, video.loop, video.autoplay, video.preload], [true, false, false, "auto"]);
    assert.equal(video.hasAttribute("playsinline"), true);
    await settle();
    assert.equal(video.getAttribute("src"), "file:///games/q/quickforge/assets/a.webm");
    assert.deepEqual(mediaCalls.map((call) => call.name), ["load"]);
  });

  const parking = [
    ["seeks to the middle, then parks", { duration: 4 }, ["loadedmetadata", "seeked"], [2], true],
    ["parks at once when already there", { duration: 4, currentTime: 2.03 }, ["loadedmetadata"], [], true],
    ["takes frame 0 of a clip of unknown length", { duration: Number.NaN }, ["loadeddata"], [], true],
    ["takes frame 0 of an endless clip", { duration: Number.POSITIVE_INFINITY, currentTime: 1 }, ["loadedmetadata", "seeked"], [0], true],
    ["parks where it is when seeking is refused", { duration: 4, refuseSeek: true }, ["loadedmetadata"], [], true],
    ["waits for the seek to finish", { duration: 4 }, ["loadedmetadata"], [2], false],
  ];
  for (const [name, clock, events, seeks, parked] of parking) {
    test(name, async () => {
      const { window, mediaCalls, element: video } = await mountStill();
      const fake = fakeClock(video, clock);
      for (const event of events) fire(window, video, event);
      assert.deepEqual(fake.seeks, seeks);
      assert.equal(mediaCalls.some((call) => call.name === "pause"), parked);
    });
  }

  test("once parked, later events leave it where it is", async () => {
    const { window, element: video } = await mountStill();
    const fake = fakeClock(video, { duration: 4, currentTime: 2 });
    fire(window, video, "loadeddata");
    fake.at(3.5);
    fire(window, video, "seeked");
    assert.deepEqual(fake.seeks, []);
  });

  test("a clip that never lands on the middle stops seeking after a few tries", async () => {
    const { window, mediaCalls, element: video } = await mountStill();
    const fake = fakeClock(video, { duration: 4 });
    fire(window, video, "loadedmetadata");
    for (let n = 0; n < 10; n++) {
      fake.at(1);
      fire(window, video, "seeked");
    }
    assert.equal(fake.seeks.length, 3);
    assert.equal(mediaCalls.filter((call) => call.name === "pause").length, 1);
  });

  test("the demo's start-up still is darkened by its own factor inside a card", async () => {
    const { document } = await openWizard();
    for (const [optionId] of [["standard"], ["first_person"], ["modern"], ["original"]]) {
      clickCard(document, optionId);
      document.getElementById("next-button").click();
    }
    const still = cardsOf(document)[1].querySelector("video");
    assert.equal(still.className, "option-card__video option-card__video--still");
    assert.equal(still.style.filter, "grayscale(1) brightness(0.35)");
  });
});

describe("redrawing", () => {
  test("empties the clips of the cards it replaces", async () => {
    const wizard = demoWizard();
    wizard.steps[0].options[0].image = "assets/a.webm";
    const { document, mediaCalls } = await openWizard(wizard);
    const old = [...document.querySelectorAll("#options-grid video")];
    assert.equal(old.length, 2);
    mediaCalls.length = 0;
    // Choosing the screen shape draws its step again.
    clickCard(document, "standard");
    for (const video of old) {
      assert.equal(video.hasAttribute("src"), false);
      assert.deepEqual(
        mediaCalls.filter((call) => call.element === video).map((call) => call.name),
        ["pause", "load"],
      );
    }
  });

  test("a step whose options have no media still draws black preview areas", async () => {
    const wizard = demoWizard();
    wizard.steps = [step("plain", [option("plain", "a"), option("plain", "b")])];
    const { document } = await openWizard(wizard);
    const previewAreas = cardsOf(document).map((card) => card.firstElementChild);
    assert.deepEqual(
      previewAreas.map((area) => [area.className, area.children.length]),
      [
        ["option-card__preview preview-thumb preview-thumb--crop", 0],
        ["option-card__preview preview-thumb preview-thumb--crop", 0],
      ],
    );
  });
});
