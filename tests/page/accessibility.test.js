"use strict";

// What assistive technology is told: the wizard's cards as a group of radio options, the
// progress as "Question 3 of 7", the controls' keys and resets by their actions, the dialogs'
// roles, a save's outcome read out; and reduced motion, from the desktop or the landing's switch.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { loadPage, settle } = require("./page_harness");
const { openWizard, cardsOf, demoWizard } = require("./wizard_fixture");
const { demoView, keyCapOf, openControls, resetOf } = require("./controls_fixture");

const byId = (document, id) => document.getElementById(id);
const textOfIds = (document, ids) => ids.split(" ").map((id) => byId(document, id).textContent).join(" ");

describe("the wizard", () => {
  test("a step is a radio group named by its question, each card a radio option named by its label", async () => {
    const { document } = await openWizard();
    const grid = byId(document, "options-grid");
    assert.equal(grid.getAttribute("role"), "radiogroup");
    assert.equal(byId(document, grid.getAttribute("aria-labelledby")).textContent, demoWizard().steps[0].question);
    const first = demoWizard().steps[0].options;
    for (const [index, card] of cardsOf(document).entries()) {
      assert.equal(card.getAttribute("role"), "radio");
      assert.equal(card.getAttribute("aria-checked"), "false");
      assert.equal(textOfIds(document, card.getAttribute("aria-labelledby")), first[index].label);
      if (first[index].description) assert.equal(textOfIds(document, card.getAttribute("aria-describedby")), first[index].description);
    }
    cardsOf(document)[1].click();
    await settle();
    assert.deepEqual(cardsOf(document).map((card) => card.getAttribute("aria-checked")), ["false", "true", ...Array(cardsOf(document).length - 2).fill("false")]);
  });

  test("the progress bar is named and says which question of how many", async () => {
    const { document } = await openWizard();
    const bar = byId(document, "progress-bar");
    assert.equal(bar.getAttribute("aria-label"), "Progress");
    assert.match(bar.getAttribute("aria-valuetext"), /^Question 1 of \d+$/);
  });
});

describe("the controls", () => {
  test("a key cap is named by its action and its key, a Reset by its action", async () => {
    const { document } = await openControls();
    assert.equal(keyCapOf(document, 1).getAttribute("aria-label"), `Alternate Fire: ${keyCapOf(document, 1).textContent}`);
    assert.equal(resetOf(document, 1).getAttribute("aria-label"), "Reset Alternate Fire");
  });

  test("a save's outcome is read out through the live region, and a notice is a dialog with its text as description", async () => {
    // A change to save: Alternate Fire's key off its default, then put back by its Reset.
    const view = demoView();
    view.bindings["1"] = 19;
    const { document } = await openControls(view);
    resetOf(document, 1).click();
    byId(document, "controls-save-button").click();
    await settle();
    await new Promise((resolve) => setTimeout(resolve, 80));
    const frame = byId(document, "dialog-frame");
    assert.equal(byId(document, frame.getAttribute("aria-labelledby")).textContent, byId(document, "dialog-title").textContent);
    assert.equal(frame.getAttribute("aria-describedby"), "dialog-body");
    const region = byId(document, "announcer");
    assert.equal(region.getAttribute("role"), "status");
    assert.ok(region.textContent.startsWith(`${byId(document, "dialog-title").textContent}. `), region.textContent);
    // Its choices (back to the menu or quit) make it an alert dialog.
    assert.equal(frame.getAttribute("role"), "alertdialog");
  });
});

describe("reduced motion", () => {
  const desktopAsks = (window) => {
    window.matchMedia = (query) => ({ matches: query === "(prefers-reduced-motion: reduce)", addEventListener() {} });
  };

  test("the desktop's setting holds the page still, and the landing's switch shows it on and waits", async () => {
    const { document, page } = await loadPage({ beforeScripts: desktopAsks });
    assert.equal(page.motion.reduced(), true);
    assert.ok(document.body.classList.contains("reduce-motion"));
    const toggle = byId(document, "landing-motion-button");
    assert.equal(toggle.getAttribute("aria-pressed"), "true");
    assert.equal(toggle.disabled, true);
  });

  test("where the desktop does not say, the switch turns it on and off and the settings keep it", async () => {
    const kept = [];
    const commands = (reduceMotion) => ({
      load_settings: () => ({ language: null, reduceMotion, systemLanguages: [] }),
      save_settings: (args) => kept.push(args),
    });
    const { document, page } = await loadPage({ commands: commands(null) });
    const toggle = byId(document, "landing-motion-button");
    assert.equal(page.motion.reduced(), false);
    toggle.click();
    assert.equal(page.motion.reduced(), true);
    assert.equal(toggle.getAttribute("aria-pressed"), "true");
    assert.ok(document.body.classList.contains("reduce-motion"));
    toggle.click();
    assert.equal(page.motion.reduced(), false);
    assert.deepEqual(JSON.parse(JSON.stringify(kept)), [{ reduceMotion: true }, { reduceMotion: false }]);
    const again = await loadPage({ commands: commands(true) });
    assert.equal(again.page.motion.reduced(), true, "the next start takes the kept choice");
    assert.equal(byId(again.document, "landing-motion-button").getAttribute("aria-pressed"), "true");
  });

  test("where the settings cannot be kept the switch still works for the window's life", async () => {
    const { document, page } = await loadPage({ commands: { save_settings: () => Promise.reject("read-only folder") } });
    byId(document, "landing-motion-button").click();
    await settle();
    assert.equal(page.motion.reduced(), true);
  });

  test("a step's clips show their still and never play", async () => {
    const { document, mediaCalls } = await openWizard(demoWizard(), { beforeScripts: desktopAsks });
    const videos = [...document.querySelectorAll("#options-grid video")];
    assert.ok(videos.length > 0, "the first step has clips");
    for (const video of videos) assert.ok(video.classList.contains("option-card__video--still"));
    assert.deepEqual(mediaCalls.filter((call) => call.name === "play"), []);
  });
});
