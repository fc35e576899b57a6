"use strict";

// The page driven by a gamepad, in jsdom. jsdom has no Gamepad API: a stand-in for
// navigator.getGamepads() gives the page one pad whose buttons the tests press, the window's
// focus is the tests' to set, and animation frames run only when a test runs them, with the
// time it gives.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { baseScreenClasses, focusedLabel, loadPage, pressKey, settle } = require("./page_harness");
const { demoWizard, goToStep, openWizard, selectedIds, shownStep } = require("./wizard_fixture");
const { dialogInfo, keyCapOf, openControls, pressCode } = require("./controls_fixture");

const BUTTON = Object.freeze({ a: 0, b: 1, lb: 4, rb: 5, start: 9, up: 12, down: 13, left: 14, right: 15 });

function standIn(window) {
  const pad = {
    index: 0,
    id: "stand-in",
    connected: true,
    mapping: "standard",
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
  };
  let pads = [];
  let focused = true;
  let frames = new Map();
  let nextFrame = 1;
  let now = 1000;
  Object.defineProperty(window.navigator, "getGamepads", { configurable: true, value: () => pads });
  window.document.hasFocus = () => focused;
  window.requestAnimationFrame = (callback) => {
    frames.set(nextFrame, callback);
    return nextFrame++;
  };
  window.cancelAnimationFrame = (id) => frames.delete(id);

  const control = {
    pad,
    // Whether the page looks at the pads: it asks for a frame to look on, and nothing else on the
    // landing screen does.
    polling: () => frames.size > 0,
    connect() {
      pads = [pad];
      window.dispatchEvent(new window.Event("gamepadconnected"));
    },
    disconnect() {
      pads = [];
      window.dispatchEvent(new window.Event("gamepaddisconnected"));
    },
    setFocus(value) {
      focused = value;
      window.dispatchEvent(new window.Event(value ? "focus" : "blur"));
    },
    // Runs the frames asked for so far, `ms` after the last ones.
    frame(ms = 16) {
      now += ms;
      const due = [...frames.values()];
      frames = new Map();
      due.forEach((callback) => callback(now));
    },
    // One press and release of a button, a frame each.
    async press(name) {
      pad.buttons[BUTTON[name]] = { pressed: true, value: 1 };
      control.frame();
      pad.buttons[BUTTON[name]] = { pressed: false, value: 0 };
      control.frame();
      await settle();
    },
  };
  return control;
}

const bodyHas = (document, name) => document.body.classList.contains(name);

describe("reading the pad", () => {
  test("only while a pad is connected and the window has the focus", async () => {
    const { window } = await loadPage();
    const pad = standIn(window);
    assert.equal(pad.polling(), false, "no pad");
    pad.setFocus(false);
    pad.connect();
    assert.equal(pad.polling(), false, "a pad, but the window is in the background");
    pad.setFocus(true);
    assert.equal(pad.polling(), true);
    pad.frame();
    assert.equal(pad.polling(), true, "each look asks for the next");
    pad.setFocus(false);
    assert.equal(pad.polling(), false);
    pad.setFocus(true);
    pad.disconnect();
    assert.equal(pad.polling(), false, "the pad went away");
  });

  test("a pad in another layout than the standard one is left alone", async () => {
    const { window, document } = await loadPage();
    const pad = standIn(window);
    pad.pad.mapping = "";
    pad.connect();
    assert.equal(pad.polling(), false);
    await pad.press("down");
    assert.equal(document.activeElement.id, "landing-mods-button");
  });
});

describe("the page by gamepad", () => {
  test("D-pad and A on the landing screen and in a dialog; the hint bar shows until a key is pressed", async () => {
    const { window, document, bridge } = await loadPage({ commands: { load_wizard: () => demoWizard() } });
    const pad = standIn(window);
    pad.connect();
    await pad.press("down");
    assert.equal(document.activeElement.id, "landing-controls-button");
    assert.ok(bodyHas(document, "input-gamepad") && bodyHas(document, "input-keys"), "hints and focus ring shown");
    await pad.press("up");
    await pad.press("a");
    assert.equal(dialogInfo(window).name, "settingsWillReset");
    assert.equal(focusedLabel(document), "Cancel");
    await pad.press("right");
    assert.equal(focusedLabel(document), "Continue");
    await pad.press("a");
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(bridge.calls.filter((call) => call.args[0] === "load_wizard").length, 1);

    pressKey(window, "ArrowRight");
    assert.ok(!bodyHas(document, "input-gamepad") && bodyHas(document, "input-keys"), "a key hides the hints");
  });

  test("in the wizard: A chooses, the shoulders and Start change steps, B goes back and asks before leaving answers", async () => {
    const { window, document } = await openWizard();
    const pad = standIn(window);
    pad.connect();
    await pad.press("right");
    await pad.press("a");
    assert.deepEqual(selectedIds(document), ["widescreen"]);
    await pad.press("rb");
    assert.equal(shownStep(document), "perspective");
    await pad.press("lb");
    assert.equal(shownStep(document), "aspect_ratio");
    await pad.press("start");
    assert.equal(shownStep(document), "perspective");
    await pad.press("b");
    assert.equal(shownStep(document), "aspect_ratio");
    await pad.press("b");
    assert.equal(dialogInfo(window).name, "unsavedAnswers");
    assert.equal(focusedLabel(document), "Keep answering");
    await pad.press("b");
    assert.equal(dialogInfo(window).open, false);
    assert.equal(shownStep(document), "aspect_ratio");
    await pad.press("b");
    await pad.press("left");
    assert.equal(focusedLabel(document), "Leave without saving");
    await pad.press("a");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("a held D-pad moves once, then again after the repeat delay", async () => {
    const wizard = demoWizard();
    wizard.steps[0].options.push(...wizard.steps[4].options.map((each) => ({ ...each, id: `more_${each.id}` })));
    const { window, document } = await openWizard(wizard);
    const pad = standIn(window);
    pad.connect();
    const focusedCard = () => [...document.querySelectorAll(".option-card")].indexOf(document.activeElement);
    pad.pad.buttons[BUTTON.right] = { pressed: true, value: 1 };
    pad.frame();
    assert.equal(focusedCard(), 1);
    pad.frame(300);
    assert.equal(focusedCard(), 1, "not yet");
    pad.frame(150);
    assert.equal(focusedCard(), 2);
  });

  test("on the controls screen a capture opened from the gamepad says a keyboard is needed, and B cancels it", async () => {
    const { window, document } = await openControls();
    const pad = standIn(window);
    pad.connect();
    await pad.press("a");
    const capture = dialogInfo(window);
    assert.equal(capture.name, "setKey");
    assert.equal(capture.body, "Press any keyA gamepad cannot type keys: press the new key on a keyboard.B to cancel");
    await pad.press("b");
    assert.equal(dialogInfo(window).open, false);
    assert.equal(document.activeElement, keyCapOf(document, 100));
  });

  test("Start saves the controls, and B leaves them", async () => {
    const { window, document, bridge } = await openControls();
    const pad = standIn(window);
    pad.connect();
    await pad.press("start");
    assert.equal(dialogInfo(window).name, "bindingsUnchanged", "nothing changed yet");
    assert.equal(bridge.calls.filter((call) => call.args[0] === "save_keybinds").length, 0);
    await pad.press("b");
    keyCapOf(document, 2).click();
    pressCode(window, "KeyP");
    await pad.press("start");
    assert.equal(bridge.calls.filter((call) => call.args[0] === "save_keybinds").length, 1);
    assert.equal(dialogInfo(window).name, "bindingsSaved");
    await pad.press("b");
    assert.equal(dialogInfo(window).open, false);
    await pad.press("b");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("when the last pad goes, its hints go and the focus ring stays", async () => {
    const { window, document } = await loadPage();
    const pad = standIn(window);
    pad.connect();
    await pad.press("down");
    pad.disconnect();
    assert.ok(!bodyHas(document, "input-gamepad"));
    assert.ok(bodyHas(document, "input-keys"));
  });
});

// What the hint bar says, as the player reads it: each button with what it does there.
describe("the hint bar", () => {
  const hintText = (document) =>
    [...document.querySelectorAll("#gamepad-hints .gamepad-hints__item")].map((item) =>
      [...item.children].map((part) => part.textContent).join(" "),
    );
  const MOVE = ["D-pad Move", "A Select"];
  const wizardAt = (stepId) => async () => {
    const opened = await openWizard(demoWizard(), { commands: { preview_outputs: () => [] } });
    if (stepId !== "aspect_ratio") await goToStep(opened.document, stepId);
    return opened;
  };
  // [where, how to get there, the bar]
  const cases = [
    ["the landing screen", () => loadPage(), MOVE],
    [
      "a dialog",
      async () => {
        const opened = await loadPage();
        opened.document.getElementById("landing-mods-button").click();
        return opened;
      },
      [...MOVE, "B Cancel"],
    ],
    ["a wizard step with more to come", wizardAt("aspect_ratio"), [...MOVE, "B Back", "Start Next", "LB / RB Previous / next step"]],
    ["the wizard's last step", wizardAt("cheats"), [...MOVE, "B Back", "Start Save", "LB Previous step"]],
    [
      "the review",
      async () => {
        const opened = await wizardAt("cheats")();
        opened.document.querySelector(".option-card").click();
        opened.document.getElementById("review-button").click();
        await settle();
        return opened;
      },
      [...MOVE, "B Back", "Start Save"],
    ],
    ["the controls", () => openControls(), [...MOVE, "B Back", "Start Save"]],
    [
      "the restore list",
      async () => {
        const opened = await loadPage();
        opened.document.getElementById("landing-restore-button").click();
        await settle();
        return opened;
      },
      [...MOVE, "B Back"],
    ],
    ["the error screen at start-up, with no menu behind it", () => loadPage({ commands: { bootstrap_runtime: () => Promise.reject("no game") } }), MOVE],
    [
      "the error screen with the menu behind it",
      async () => {
        const opened = await loadPage({ commands: { load_controls: () => Promise.reject("controls.json: bad") } });
        opened.document.getElementById("landing-controls-button").click();
        await settle();
        return opened;
      },
      [...MOVE, "B Back"],
    ],
  ];
  for (const [where, open, expected] of cases) {
    test(`on ${where}`, async () => {
      const { window, document } = await open();
      standIn(window).connect();
      assert.deepEqual(hintText(document), expected);
    });
  }

  test("leaving the wizard from its last step leaves no Save hint behind", async () => {
    const { window, document } = await wizardAt("cheats")();
    standIn(window).connect();
    document.querySelector(".option-card").click();
    document.getElementById("next-button").click();
    await settle();
    pressKey(window, "Escape");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.deepEqual(hintText(document), MOVE);
  });
});
