"use strict";

// Which preview clips play: the rule as a table, then the page's clips under it in jsdom, with a
// stand-in for the window's IntersectionObserver.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { settle } = require("./page_harness");
const { cardsOf, demoWizard, openWizard, option, step } = require("./wizard_fixture");

// The window's IntersectionObserver as the test decides: `show(target, inside)` reports a change.
function installObserver(window) {
  const observers = [];
  window.IntersectionObserver = class {
    constructor(callback) {
      this.callback = callback;
      this.targets = new Set();
      observers.push(this);
    }
    observe(target) {
      this.targets.add(target);
    }
    unobserve(target) {
      this.targets.delete(target);
    }
    disconnect() {
      this.targets.clear();
    }
  };
  return {
    show(target, inside) {
      for (const observer of observers) {
        if (observer.targets.has(target)) observer.callback([{ target, isIntersecting: inside }], observer);
      }
    },
    watched: (target) => observers.some((observer) => observer.targets.has(target)),
  };
}

// The demo's first step with its one clip, and a way to say what the window says about it.
async function clipOnScreen() {
  let observer;
  const page = await openWizard(demoWizard(), {
    beforeScripts: (window) => {
      observer = installObserver(window);
    },
  });
  const video = page.document.querySelector("#options-grid video");
  const calls = () => page.mediaCalls.filter((call) => call.element === video).map((call) => call.name);
  return { ...page, video, observer, calls };
}

const setFocus = (window, focused) => {
  window.document.hasFocus = () => focused;
  window.dispatchEvent(new window.FocusEvent(focused ? "focus" : "blur"));
};

const setVisibility = (window, state) => {
  Object.defineProperty(window.document, "visibilityState", { configurable: true, get: () => state });
  window.document.dispatchEvent(new window.Event("visibilitychange"));
};

describe("the rule", () => {
  // Every condition must hold. [name, what the window says of the demo's first clip, plays]
  const cases = [
    ["a clip of the step on screen, inside the window, focused and visible", ({ observer, video }) => observer.show(video, true), true],
    [
      "a clip of a step that is not shown (another screen)",
      ({ observer, video, page }) => {
        observer.show(video, true);
        page.screens.showScreen("screen-restore");
      },
      false,
    ],
    ["a clip scrolled out of the window", ({ observer, video }) => observer.show(video, false), false],
    [
      "while another window has the focus",
      ({ observer, video, window }) => {
        observer.show(video, true);
        setFocus(window, false);
      },
      false,
    ],
    [
      "while the window is minimised or hidden",
      ({ observer, video, window }) => {
        observer.show(video, true);
        setVisibility(window, "hidden");
      },
      false,
    ],
    [
      "out of view in an unfocused window",
      ({ observer, video, window }) => {
        observer.show(video, false);
        setFocus(window, false);
      },
      false,
    ],
    ["before the window has said whether the clip is inside it", () => {}, false],
  ];
  for (const [name, conditions, plays] of cases) {
    test(`${name}: ${plays ? "plays" : "paused"}`, async () => {
      const page = await clipOnScreen();
      conditions(page);
      assert.equal(page.video.paused, !plays);
    });
  }
});

describe("the page's clips", () => {
  test("wait for the window to say they are inside it, then play", async () => {
    const { video, observer, calls } = await clipOnScreen();
    assert.equal(video.getAttribute("src"), "file:///games/q/quickforge/assets/screen_widescreen.webm");
    assert.ok(observer.watched(video));
    assert.deepEqual(calls(), []);
    observer.show(video, true);
    assert.deepEqual(calls(), ["play"]);
    assert.equal(video.paused, false);
  });

  // [name, away, back]
  const interruptions = [
    ["scrolled out of the grid and back", ({ observer, video }) => observer.show(video, false), ({ observer, video }) => observer.show(video, true)],
    ["another window focused, then this one again", ({ window }) => setFocus(window, false), ({ window }) => setFocus(window, true)],
    ["the window hidden and shown again", ({ window }) => setVisibility(window, "hidden"), ({ window }) => setVisibility(window, "visible")],
  ];
  for (const [name, away, back] of interruptions) {
    test(`pause on their frame and go on: ${name}`, async () => {
      const page = await clipOnScreen();
      page.observer.show(page.video, true);
      page.video.currentTime = 1.5;
      away(page);
      assert.deepEqual(page.calls(), ["play", "pause"]);
      assert.equal(page.video.paused, true);
      back(page);
      assert.deepEqual(page.calls(), ["play", "pause", "play"]);
      assert.equal(page.mediaCalls.some((call) => call.element === page.video && call.name === "load"), false, "never reloaded");
    });
  }

  test("stay paused while any reason to pause remains", async () => {
    const { window, video, observer, calls } = await clipOnScreen();
    observer.show(video, true);
    setFocus(window, false);
    observer.show(video, false);
    setFocus(window, true);
    assert.deepEqual(calls(), ["play", "pause"]);
    observer.show(video, true);
    assert.deepEqual(calls(), ["play", "pause", "play"]);
  });

  test("only the current step's clips play: the clips of a step left behind are emptied and never start again", async () => {
    const wizard = demoWizard();
    wizard.steps[1] = step("perspective", [
      option("perspective", "first_person", { image: "assets/camera_first.webm" }),
      option("perspective", "third_person", { image: "assets/cheats_on.webm" }),
    ]);
    let observer;
    const { document, mediaCalls } = await openWizard(wizard, {
      beforeScripts: (window) => {
        observer = installObserver(window);
      },
    });
    // Choosing the screen shape draws its step again.
    cardsOf(document)[1].click();
    await settle();
    const first = document.querySelector("#options-grid video");
    observer.show(first, true);
    document.getElementById("next-button").click();
    await settle();
    const later = [...document.querySelectorAll("#options-grid video")];
    assert.equal(later.length, 2);
    later.forEach((video) => observer.show(video, true));
    observer.show(first, true);
    const played = mediaCalls.filter((call) => call.name === "play").map((call) => call.element);
    assert.deepEqual(played, [first, ...later]);
    assert.equal(first.hasAttribute("src"), false);
  });

  test("a clip outside the wizard's grid never plays", async () => {
    const { window, document, mediaCalls, page, observer, video: gridClip, calls } = await clipOnScreen();
    const area = document.createElement("span");
    document.body.appendChild(area);
    const video = page.previews.mountOptionPreview(area, { projectDir: "/p", meta: {}, answers: {} }, { id: "x" }, option("x", "y", { image: "a.webm" }));
    await settle();
    assert.equal(video.getAttribute("src"), "file:///p/a.webm");
    // Everything but the grid says play: the window reports both clips inside it, and it is
    // focused and visible, on the wizard's screen.
    setFocus(window, true);
    observer.show(gridClip, true);
    observer.show(video, true);
    assert.deepEqual(calls(), ["play"], "the grid's clip plays under the same conditions");
    assert.deepEqual(mediaCalls.filter((call) => call.element === video), []);
  });

  test("leaving the wizard for the menu stops the step's clip", async () => {
    const { document, video, observer, calls } = await clipOnScreen();
    observer.show(video, true);
    document.getElementById("back-button").click();
    assert.equal(document.body.classList.contains("screen-landing"), true);
    assert.equal(video.paused, true);
    assert.equal(calls()[0], "play");
    assert.equal(calls().includes("pause"), true);
  });
});
