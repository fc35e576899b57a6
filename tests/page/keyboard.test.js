"use strict";

// Every screen and dialog by keyboard alone, in jsdom: where the focus starts, where the keys
// take it, what Escape does, and the body class that keeps the focus ring on screen.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { BOOTSTRAP_OK, baseScreenClasses, callNames, focusedLabel, loadPage, pressKey, settle } = require("./page_harness");
const { demoWizard, goToStep, gridResizer, openWizard, clickCard, cardsOf, shownStep, option, step } = require("./wizard_fixture");
const { demoView, dialogInfo, isDirty, keyCapOf, keyTextOf, openControls, pressCode, resetOf, viewOf } = require("./controls_fixture");

const invoked = (bridge, command) => bridge.calls.filter((call) => call.name === "invoke" && call.args[0] === command);
const byId = (document, id) => document.getElementById(id);

describe("the dialogs the page opens", () => {
  // [dialog, how it is opened, label focused on open, what Escape leaves behind]
  const cases = [
    [
      "settings will reset (the safe Cancel, as Continue resets every mod)",
      async () => {
        const opened = await loadPage({ commands: { load_wizard: () => demoWizard() } });
        byId(opened.document, "landing-mods-button").focus();
        byId(opened.document, "landing-mods-button").click();
        return opened;
      },
      "Cancel",
      ({ document, bridge }) => {
        assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
        assert.equal(invoked(bridge, "load_wizard").length, 0);
        assert.equal(document.activeElement.id, "landing-mods-button", "the focus is back on the button that asked");
      },
    ],
    [
      "controller mapping changed (the safe Cancel, as Continue rewrites controls.json)",
      () => openControls(viewOf(demoView().actions, { diverged: true })),
      "Cancel",
      ({ document, bridge }) => {
        assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
        assert.equal(invoked(bridge, "reset_controls").length, 0);
        assert.equal(document.activeElement.id, "landing-mods-button");
      },
    ],
    [
      "unsaved changes (Keep editing)",
      async () => {
        const opened = await openControls();
        keyCapOf(opened.document, 2).click();
        pressCode(opened.window, "KeyP");
        byId(opened.document, "controls-back-button").focus();
        byId(opened.document, "controls-back-button").click();
        return opened;
      },
      "Keep editing",
      ({ document }) => {
        assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
        assert.equal(isDirty(document), true);
        assert.equal(document.activeElement.id, "controls-back-button");
      },
    ],
    [
      "key already in use (Swap, as nothing is written before Save)",
      async () => {
        const opened = await openControls();
        keyCapOf(opened.document, 1).click();
        pressCode(opened.window, "KeyW");
        return opened;
      },
      "Swap",
      ({ document }) => {
        assert.equal(keyTextOf(document, 1), "R");
        assert.equal(keyTextOf(document, 100), "W");
        assert.equal(document.activeElement, keyCapOf(document, 1), "the focus is back on the key being set");
      },
    ],
    [
      "setting a key (its only button, Cancel)",
      async () => {
        const opened = await openControls();
        keyCapOf(opened.document, 2).click();
        return opened;
      },
      "Cancel",
      ({ document }) => {
        assert.equal(keyTextOf(document, 2), "V");
        assert.equal(document.activeElement, keyCapOf(document, 2));
      },
    ],
    [
      "reserved key (OK, which asks for a key again)",
      async () => {
        const opened = await openControls();
        keyCapOf(opened.document, 2).click();
        pressCode(opened.window, "Enter");
        return opened;
      },
      "OK",
      ({ window }) => assert.equal(dialogInfo(window).name, "setKey"),
    ],
    [
      "bindings saved (Back to menu rather than Quit; Escape stays on the screen)",
      async () => {
        const opened = await openControls();
        keyCapOf(opened.document, 2).click();
        pressCode(opened.window, "KeyP");
        byId(opened.document, "controls-save-button").focus();
        byId(opened.document, "controls-save-button").click();
        await settle();
        return opened;
      },
      "Back to menu",
      ({ document, bridge }) => {
        assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
        assert.equal(document.activeElement.id, "controls-save-button");
        assert.deepEqual(callNames(bridge).filter((name) => name === "window.close"), []);
      },
    ],
    [
      "wizard saved (Configure keys; Escape goes to the menu, not back to a step that would save again)",
      async () => {
        const opened = await openWizard();
        await goToStep(opened.document, "cheats");
        clickCard(opened.document, "on");
        byId(opened.document, "next-button").click();
        await settle();
        return opened;
      },
      "Configure keys",
      ({ document }) => {
        assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
      },
    ],
  ];
  for (const [name, open, focused, afterEscape] of cases) {
    test(name, async () => {
      const opened = await open();
      const { window, document } = opened;
      assert.equal(dialogInfo(window).open, true);
      assert.equal(focusedLabel(document), focused);
      assert.equal(pressKey(window, "Escape", { code: "Escape" }), true);
      afterEscape(opened);
    });
  }
});

describe("the landing screen", () => {
  test("its first entry has the focus, and the arrows go through its six buttons", async () => {
    const { window, document } = await loadPage();
    assert.equal(document.activeElement.id, "landing-mods-button");
    const keys = ["ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowRight", "ArrowUp", "ArrowLeft", "ArrowUp", "ArrowUp", "ArrowUp", "ArrowUp"];
    const ids = keys.map((key) => {
      assert.equal(pressKey(window, key), true, key);
      return document.activeElement.id;
    });
    assert.deepEqual(ids, [
      "landing-controls-button",
      "landing-restore-button",
      "landing-language-button",
      "landing-motion-button",
      "landing-exit-button",
      "landing-exit-button",
      "landing-motion-button",
      "landing-language-button",
      "landing-restore-button",
      "landing-controls-button",
      "landing-mods-button",
      "landing-mods-button",
    ]);
    assert.equal(pressKey(window, "Escape"), false, "Escape has nowhere to go");
  });

  test("coming back from a screen focuses the first entry again", async () => {
    const { document, page } = await openControls();
    assert.equal(document.activeElement, keyCapOf(document, 100), "the controls screen starts on its first key");
    page.screens.goMenu();
    assert.equal(document.activeElement.id, "landing-mods-button");
  });
});

describe("the error screen", () => {
  const failingWizard = { load_wizard: () => Promise.reject({ errors: ["wizard.toml: line 3: bad"] }) };

  test("after a start-up failure it offers Exit only, which closes the window", async () => {
    const { window, document, bridge } = await loadPage({ commands: { bootstrap_runtime: () => Promise.reject("no game") } });
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.equal(byId(document, "error-menu-button").hidden, true);
    assert.equal(document.activeElement.id, "error-exit-button");
    assert.equal(pressKey(window, "Escape"), false, "there is no menu to go back to");
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    document.activeElement.click();
    await settle();
    assert.equal(callNames(bridge).at(-1), "window.close");
  });

  test("after a failure of the wizard it offers Back to menu, focused, which reaches the landing screen", async () => {
    const { document } = await loadPage({ commands: { bootstrap_runtime: () => ({ ...BOOTSTRAP_OK, mod_config_drift: null }), ...failingWizard } });
    byId(document, "landing-mods-button").click();
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.equal(byId(document, "error-menu-button").hidden, false);
    assert.equal(byId(document, "error-title").textContent, "Tunewright ran into a problem");
    assert.equal(byId(document, "error-advice").hidden, true, "the start-up advice is for start-up only");
    assert.equal(byId(document, "error-menu-button").textContent, "Back to menu");
    assert.equal(byId(document, "error-exit-button").textContent, "Exit");
    assert.equal(document.activeElement.id, "error-menu-button");
    document.activeElement.click();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.equal(document.activeElement.id, "landing-mods-button");
  });

  test("after a failure of the controls, Escape goes back to the menu and the arrows reach Exit", async () => {
    const { window, document } = await loadPage({ commands: { load_controls: () => Promise.reject("controls.json: bad") } });
    byId(document, "landing-controls-button").click();
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    pressKey(window, "ArrowRight");
    assert.equal(document.activeElement.id, "error-exit-button");
    assert.equal(pressKey(window, "Escape"), true);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });
});

describe("the card grid", () => {
  // Seven cards in a grid `width` pixels wide; 1000 lays them out in three columns.
  async function resizeGrid(opened, width) {
    const body = byId(opened.document, "options-grid").parentElement;
    await opened.resizer.resize(opened.window, () => Object.defineProperty(body, "clientWidth", { value: width, configurable: true }));
  }
  async function sevenCards() {
    const wizard = demoWizard();
    wizard.steps = [step("colour", Array.from({ length: 7 }, (_, n) => option("colour", `c${n}`)))];
    const resizer = gridResizer();
    const opened = { ...(await openWizard(wizard, { beforeScripts: resizer.beforeScripts })), resizer };
    await resizeGrid(opened, 1000);
    return opened;
  }
  const focusedCard = (document) => cardsOf(document).indexOf(document.activeElement);

  test("Up and Down move between rows of the columns laid out; Left and Right keep the cards' order", async () => {
    const { window, document } = await sevenCards();
    const walk = ["ArrowDown", "ArrowRight", "ArrowDown", "ArrowUp", "ArrowUp", "ArrowUp", "ArrowRight"].map((key) => {
      assert.equal(pressKey(window, key), true, key);
      return focusedCard(document);
    });
    assert.deepEqual(walk, [3, 4, 6, 3, 0, 0, 1]);
    assert.equal(shownStep(document), "colour", "Up on the first row does not leave the step");
  });

  test("Up and Down go by the new column count after the window changes width", async () => {
    const opened = await sevenCards();
    const { window, document } = opened;
    await resizeGrid(opened, 800);
    pressKey(window, "ArrowDown");
    assert.equal(focusedCard(document), 2);
  });
});

describe("the controls screen", () => {
  const focusedSlot = (document) => {
    const row = document.activeElement.closest(".action-row");
    return row === null ? null : [Number(row.dataset.slot), document.activeElement.classList.contains("keycap") ? "key" : "reset"];
  };

  test("Up and Down go between rows across both panels, Left and Right between key and Reset, Down past the last row to the footer", async () => {
    // Quick Melee (slot 2) off its default, so its Reset is usable.
    const { window, document } = await openControls(viewOf(demoView().actions, { bindings: { 2: 19 } }));
    assert.deepEqual(focusedSlot(document), [100, "key"]);
    const rows = [...document.querySelectorAll(".action-row")].map((row) => Number(row.dataset.slot));
    const lastGamepadRow = rows.indexOf(1) - 1;
    for (let n = 0; n < lastGamepadRow; n++) pressKey(window, "ArrowDown");
    assert.deepEqual(focusedSlot(document), [108, "key"]);
    pressKey(window, "ArrowDown");
    assert.deepEqual(focusedSlot(document), [1, "key"], "from the virtual gamepad's last row to the first mod action");
    pressKey(window, "ArrowRight");
    assert.deepEqual(focusedSlot(document), [1, "key"], "Reset is disabled on a default key");
    pressKey(window, "ArrowDown");
    pressKey(window, "ArrowRight");
    assert.deepEqual(focusedSlot(document), [2, "reset"]);
    pressKey(window, "ArrowUp");
    assert.deepEqual(focusedSlot(document), [1, "key"]);
    pressKey(window, "ArrowDown");
    pressKey(window, "ArrowRight");
    pressKey(window, "ArrowLeft");
    assert.deepEqual(focusedSlot(document), [2, "key"]);

    for (let n = 0; n < rows.length; n++) pressKey(window, "ArrowDown");
    assert.equal(document.activeElement.id, "controls-reset-all-button");
    pressKey(window, "ArrowRight");
    pressKey(window, "ArrowRight");
    assert.equal(document.activeElement.id, "controls-save-button");
    pressKey(window, "ArrowUp");
    assert.deepEqual(focusedSlot(document), [16, "key"]);
  });

  test("a row's Reset keeps the focus on its row", async () => {
    const { window, document } = await openControls(viewOf(demoView().actions, { bindings: { 2: 19 } }));
    resetOf(document, 2).focus();
    resetOf(document, 2).click();
    assert.equal(keyTextOf(document, 2), "V");
    assert.equal(document.activeElement, keyCapOf(document, 2));
    pressKey(window, "ArrowDown");
    assert.equal(document.activeElement, keyCapOf(document, 3));
  });

  test("from nowhere, an arrow brings the focus back to the first key", async () => {
    const { window, document } = await openControls();
    document.activeElement.blur();
    assert.equal(pressKey(window, "ArrowDown"), true);
    assert.equal(document.activeElement, keyCapOf(document, 100));
  });
});

describe("the focus ring follows the last input", () => {
  const classes = (document) => ["input-keys", "input-gamepad"].filter((name) => document.body.classList.contains(name));

  test("the page starts with the ring shown; a pointer press hides it, a key shows it again", async () => {
    const { window, document } = await loadPage();
    assert.deepEqual(classes(document), ["input-keys"]);
    byId(document, "landing-mods-button").dispatchEvent(new window.MouseEvent("mousedown", { bubbles: true }));
    assert.deepEqual(classes(document), []);
    pressKey(window, "ArrowDown");
    assert.deepEqual(classes(document), ["input-keys"]);
  });

  test("a key being captured for an action counts as keyboard use too", async () => {
    const { window, document } = await openControls();
    keyCapOf(document, 2).dispatchEvent(new window.MouseEvent("mousedown", { bubbles: true }));
    keyCapOf(document, 2).click();
    assert.deepEqual(classes(document), []);
    pressCode(window, "KeyP");
    assert.deepEqual(classes(document), ["input-keys"]);
    assert.equal(keyTextOf(document, 2), "P");
  });
});
