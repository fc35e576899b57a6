"use strict";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { ariaHidden, baseScreenClasses, callNames, deferred, loadPage, settle } = require("./page_harness");
const { NO_DRIFT, answerSteps, demoWizard, openWizard } = require("./wizard_fixture");
const {
  action,
  clickDialogButton,
  demoView,
  dialogInfo,
  gamepadRow,
  isDirty,
  keyCapOf,
  keyTextOf,
  openControls,
  pressCode,
  resetOf,
  rowOf,
  viewOf,
} = require("./controls_fixture");

const saves = (bridge) =>
  bridge.calls.filter((call) => call.name === "invoke" && call.args[0] === "save_keybinds").map((call) => call.args[1].bindings);

// Every row's slot and the name on its key cap.
const keyTexts = (document) =>
  [...document.querySelectorAll(".action-row")].map((row) => [row.dataset.slot, keyTextOf(document, row.dataset.slot)]);

// Clicks the key cap of `slot` and presses the key with this code.
function rebind(window, slot, code) {
  keyCapOf(window.document, slot).click();
  return pressCode(window, code);
}

// Saves and gives the bindings the save sent.
async function savedBindings(document, bridge) {
  document.getElementById("controls-save-button").click();
  await settle();
  return saves(bridge).at(-1);
}

const invokedCommands = (bridge) => bridge.calls.filter((call) => call.name === "invoke").map((call) => call.args[0]);
const errorLines = (document) => [...document.querySelectorAll("#error-list > li")].map((item) => item.textContent);

function clusterSummary(container) {
  return [...container.querySelectorAll(":scope > section")].map((section) => ({
    title: section.querySelector(".actions-cluster__heading").textContent,
    ids: [...section.querySelectorAll(".action-row")].map((row) => row.dataset.actionId),
  }));
}

describe("entering the controls screen", () => {
  test("the landing button loads the view and shows its keys, editing a copy of them", async () => {
    const view = demoView();
    const { window, document, bridge } = await loadPage({ commands: { load_controls: () => view, save_keybinds: () => null } });
    bridge.calls.length = 0;
    document.getElementById("landing-controls-button").click();
    await settle();

    assert.deepEqual(invokedCommands(bridge), ["load_controls"]);
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
    assert.equal(ariaHidden(document, "screen-controls"), "false");
    assert.equal(dialogInfo(window).open, false);
    assert.deepEqual(
      [1, 2, 10, 15, 100, 104].map((slot) => keyTextOf(document, slot)),
      ["R", "V", "Left Ctrl", "F5", "W", "Unbound"],
    );
    assert.equal(isDirty(document), false);

    rebind(window, 2, "KeyP");
    assert.equal(keyTextOf(document, 2), "P");
    assert.equal(view.bindings[2], 25, "edits never touch the view");
    assert.deepEqual(await savedBindings(document, bridge), { ...view.bindings, 2: 19 });
  });

  test("a diverged view asks first; Cancel goes back to the menu without resetting", async () => {
    const { window, document, page, bridge } = await openControls(viewOf(demoView().actions, { diverged: true }));
    assert.deepEqual(dialogInfo(window), {
      name: "controlsChanged",
      open: true,
      title: "The game's controls were changed",
      body: "The game's controller settings are not the ones Quickforge needs. Continue puts them back to Quickforge's defaults \u2014 your keyboard keys too \u2014 before you set your keys again.",
      buttons: ["Cancel", "Continue"],
    });
    assert.equal(document.querySelector("#dialog-actions > button:nth-child(2)").className, "btn btn--primary");
    assert.notEqual(baseScreenClasses(document)[0], "screen-controls");

    page.screens.showScreen("screen-error");
    clickDialogButton(document, "Cancel");
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.deepEqual(invokedCommands(bridge), ["load_settings", "bootstrap_runtime", "list_backups", "load_controls"]);
  });

  test("Continue resets, loads again and shows the new view without asking a second time", async () => {
    const views = [viewOf(demoView().actions, { diverged: true }), viewOf(demoView().actions, { diverged: true })];
    views[1].bindings[2] = 19;
    const { window, document, bridge } = await openControls(undefined, {
      commands: { load_controls: () => views.shift() },
    });
    bridge.calls.length = 0;
    clickDialogButton(document, "Continue");
    await settle();
    // The reset kept a backup set, which is now the newest: the landing screen asks again.
    assert.deepEqual(invokedCommands(bridge), ["reset_controls", "list_backups", "load_controls"]);
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
    assert.equal(dialogInfo(window).open, false);
    assert.equal(keyTextOf(document, 2), "P");
  });

  const failures = [
    ["load_controls fails", "load_controls", "/games/q/controls.json: No such file or directory", false],
    ["reset_controls fails", "reset_controls", "/games/q/controls.tmp: Permission denied", true],
  ];
  for (const [name, command, text, diverged] of failures) {
    test(`${name}: the error screen shows the command's text`, async () => {
      const { document } = await openControls(viewOf(demoView().actions, { diverged }), {
        commands: { [command]: () => Promise.reject(text) },
      });
      if (diverged) {
        clickDialogButton(document, "Continue");
        await settle();
      }
      assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
      assert.deepEqual(errorLines(document), [text]);
    });
  }

  test("a load that fails after the reset ends on the error screen too", async () => {
    let loads = 0;
    const { document } = await openControls(undefined, {
      commands: {
        load_controls: () => (++loads === 1 ? viewOf(demoView().actions, { diverged: true }) : Promise.reject("second read failed")),
      },
    });
    clickDialogButton(document, "Continue");
    await settle();
    assert.deepEqual(errorLines(document), ["second read failed"]);
  });

  test("unreadable saved bindings: the screen with the defaults and a dialog that explains, as text", async () => {
    const error = "/games/q/quickforge/keybinds.json: expected value at line 1 column 1 <b>";
    const { window, document } = await openControls(viewOf(demoView().actions, { keybindsError: error }));
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
    const dialog = dialogInfo(window);
    assert.deepEqual(
      [dialog.name, dialog.title, dialog.body, dialog.buttons],
      ["bindingsUnreadable", "Saved bindings could not be read", `${error}Showing defaults until you save.`, ["OK"]],
    );
    assert.equal(document.querySelector("#dialog-body b"), null);
    assert.equal(keyTextOf(document, 1), "R");
  });

  test("Configure keys in the wizard's success dialog opens the screen; a failure goes to the error screen", async () => {
    const picks = [
      ["aspect_ratio", "widescreen"],
      ["perspective", "first_person"],
      ["hud_layout", "modern"],
      ["hud_scale", null],
      ["startup", "None"],
      ["cheats", "on"],
    ];
    for (const [load, screen] of [
      [() => demoView(), "screen-controls"],
      [() => Promise.reject("catalogue unreadable"), "screen-error"],
    ]) {
      const { document, bridge } = await openWizard(demoWizard(), {
        commands: { bootstrap_runtime: () => NO_DRIFT, load_controls: load },
      });
      await answerSteps(document, picks);
      bridge.calls.length = 0;
      clickDialogButton(document, "Configure keys");
      await settle();
      assert.deepEqual(baseScreenClasses(document), [screen]);
      assert.deepEqual(invokedCommands(bridge), ["load_controls"]);
      // The wizard's title goes, and its previews were let go of.
      assert.ok(callNames(bridge).includes("window.setTitle"));
      assert.equal(document.querySelectorAll("#options-grid > *").length, 0);
    }
  });
});

describe("drawing", () => {
  test("the demo view: the virtual gamepad on the left, the layout's clusters on the right", async () => {
    const { document } = await openControls();
    assert.deepEqual(clusterSummary(document.getElementById("controller-labels")), [
      {
        title: "In-Game Actions",
        ids: ["gp_C_UP", "gp_C_DOWN", "gp_C_LEFT", "gp_C_RIGHT", "gp_Z", "gp_L", "gp_R", "gp_B", "gp_A"],
      },
    ]);
    assert.deepEqual(clusterSummary(document.getElementById("actions-list")), [
      {
        title: "QF Controls",
        ids: ["alt_fire", "quick_melee", "quick_grenade", "grenade_cycle", "detonate", "item_nvg", "item_medkit", "item_gas_mask", "item_vitamin_x", "crouch"],
      },
      { title: "QF Camera", ids: ["mouse_toggle", "fp_toggle"] },
      { title: "QF HUD", ids: ["objective", "overhead_map"] },
      { title: "QF Progression", ids: ["quicksave", "quickload"] },
    ]);
    const sections = [...document.querySelectorAll("#actions-list > section")];
    assert.deepEqual(
      sections.map((section) => section.className),
      ["actions-cluster", "actions-cluster actions-cluster--spaced", "actions-cluster actions-cluster--spaced", "actions-cluster actions-cluster--spaced"],
    );
    assert.equal(document.querySelector("#controller-labels > section").className, "actions-cluster");
    assert.equal(sections[0].querySelector(".actions-cluster__heading").tagName, "H3");
  });

  test("inactive actions: one note for their cluster, the badge only on their rows, key and Reset still usable", async () => {
    const { document } = await openControls();
    const notes = [...document.querySelectorAll(".actions-cluster__note")];
    assert.equal(notes.length, 1);
    assert.equal(notes[0].closest("section"), document.querySelector("#actions-list > section"));
    assert.equal(
      notes[0].textContent,
      "Some features have been disabled. You can still bind keys, but they won't work until you activate the feature(s).",
    );
    const inactive = [...document.querySelectorAll(".action-row--inactive")].map((row) => row.dataset.actionId);
    assert.deepEqual(inactive, ["quick_grenade", "grenade_cycle"]);
    assert.deepEqual(
      [...document.querySelectorAll(".action-row__badge")].map((badge) => [badge.className, badge.textContent]),
      [
        ["badge action-row__badge", "Disabled"],
        ["badge action-row__badge", "Disabled"],
      ],
    );
    assert.equal(rowOf(document, 3).querySelector(".action-row__label").textContent, "DisabledQuick Grenade");
    // The label's own text may end in an ellipsis in a narrow window; its tooltip has it whole.
    const text = rowOf(document, 3).querySelector(".action-row__text");
    assert.deepEqual([text.textContent, text.title], ["Quick Grenade", "Quick Grenade"]);
    assert.equal(keyCapOf(document, 3).disabled, false);
    keyCapOf(document, 3).click();
    assert.equal(document.body.classList.contains("screen-dialog"), true);
  });

  test("rows: label, mouse badge or spacer where the cluster has mouse inputs, key cap, Reset", async () => {
    const { document } = await openControls();
    const parts = (slot) => [...rowOf(document, slot).children].map((child) => child.className);
    assert.deepEqual(parts(1), ["action-row__label", "keycap keycap--fixed", "keycap", "btn btn--small"]);
    assert.deepEqual(parts(4), ["action-row__label", "action-row__mouse-spacer", "keycap", "btn btn--small"]);
    assert.deepEqual(parts(11), ["action-row__label", "keycap", "btn btn--small"]);
    assert.deepEqual(parts(108), ["action-row__label", "keycap keycap--fixed", "keycap keycap--empty", "btn btn--small"]);

    const rowsOf = (section) => section.querySelector(".actions-cluster__rows").className;
    const [controls, camera] = document.querySelectorAll("#actions-list > section");
    assert.equal(rowsOf(controls), "actions-cluster__rows actions-cluster__rows--has-mouse");
    assert.equal(rowsOf(camera), "actions-cluster__rows");

    const badge = rowOf(document, 108).querySelector(".keycap--fixed");
    assert.deepEqual(
      [badge.tagName, badge.textContent, badge.title, badge.getAttribute("aria-hidden")],
      ["SPAN", "Wheel Up", "Mouse input (fixed; not rebindable here)", "true"],
    );
    assert.equal(rowOf(document, 4).querySelector(".action-row__mouse-spacer").getAttribute("aria-hidden"), "true");
    assert.equal(resetOf(document, 1).textContent, "Reset");
  });

  const caps = [
    ["a letter", 1, "R", "keycap", "1"],
    ["a modifier", 10, "Left Ctrl", "keycap", "9"],
    ["a function key", 15, "F5", "keycap", "2"],
    ["an unbound key", 104, "Unbound", "keycap keycap--empty", "7"],
  ];
  for (const [name, slot, text, className, keylen] of caps) {
    test(`key cap of ${name}`, async () => {
      const { document } = await openControls();
      const cap = keyCapOf(document, slot);
      assert.deepEqual(
        [cap.tagName, cap.type, cap.textContent, cap.className, cap.title, cap.style.getPropertyValue("--keylen")],
        ["BUTTON", "button", text, className, "Click to set key", keylen],
      );
    });
  }

  test("a key without a name in the key table is shown by its number", async () => {
    const { document } = await openControls(viewOf([action(1, "alt_fire", "Alternate Fire", "QF Controls", 50)]));
    assert.equal(keyTextOf(document, 1), "Scancode 50");
    assert.equal(keyCapOf(document, 1).style.getPropertyValue("--keylen"), "11");
  });

  test("a view without virtual gamepad rows leaves the left panel empty", async () => {
    const view = demoView();
    view.actions = view.actions.filter((each) => each.target !== "controls");
    const { document } = await openControls(view);
    assert.equal(document.getElementById("controller-labels").children.length, 0);
    assert.equal(document.getElementById("actions-list").children.length, 4);
  });

  test("texts from the catalogue are shown as text", async () => {
    const sneaky = "<img src=x onerror=boom()>";
    const view = viewOf([
      action(1, "x", sneaky, sneaky, 4, { mouse_badge: sneaky }),
      gamepadRow(0, "C_UP", sneaky, 26),
    ]);
    const { document } = await openControls(view);
    assert.equal(document.querySelector("#screen-controls img"), null);
    assert.equal(rowOf(document, 1).querySelector(".action-row__label").textContent, sneaky);
    assert.equal(document.querySelector("#actions-list .actions-cluster__heading").textContent, sneaky);
    assert.equal(rowOf(document, 1).querySelector(".keycap--fixed").textContent, sneaky);
  });

  test("a key cap is armed only while its own key is being captured", async () => {
    const { document } = await openControls();
    const armed = () => [...document.querySelectorAll(".keycap--armed")].map((cap) => cap.closest(".action-row").dataset.slot);
    assert.deepEqual(armed(), []);
    keyCapOf(document, 2).click();
    assert.deepEqual(armed(), ["2"]);
    clickDialogButton(document, "Cancel");
    assert.deepEqual(armed(), []);
  });
});

describe("clashing keys on screen", () => {
  test("the key caps of reserved keys and of keys two actions share are marked, and only those", async () => {
    const actions = [
      action(1, "a", "A", "QF Controls", 0),
      action(2, "b", "B", "QF Controls", 0),
      action(3, "c", "C", "QF Controls", 0),
      action(4, "d", "D", "QF Controls", 0),
      gamepadRow(0, "C_UP", "Forward", 0),
    ];
    // 1 is on a blacklisted key, 2 and 3 share one, 4 is unbound, and the gamepad row shares
    // its key only with a slot that has no action.
    const bindings = { 1: 53, 2: 4, 3: 4, 4: 0, 100: 26, 50: 26 };
    const { document } = await openControls(viewOf(actions, { bindings, blacklist: [53] }));
    const marked = [...document.querySelectorAll(".keycap--conflict")].map((cap) => cap.dataset.slot);
    assert.deepEqual(marked, ["1", "2", "3"]);
    // The rows too, to be seen at a glance, and the key caps' tooltips say why.
    const rows = [...document.querySelectorAll(".action-row--conflict")].map((row) => row.dataset.slot);
    assert.deepEqual(rows, ["1", "2", "3"]);
    assert.deepEqual(
      ["1", "2", "4", "100"].map((slot) => keyCapOf(document, slot).title),
      [
        "Click to set key\n` cannot be bound.",
        "Click to set key\nA is also used by C.",
        "Click to set key",
        "Click to set key",
      ],
    );
  });

  test("a gamepad button whose default key is reserved shows as clashing", async () => {
    const { document } = await openControls(viewOf([action(1, "a", "A", "QF Controls", 4), gamepadRow(0, "START", "Pause", 40)]));
    assert.equal(keyTextOf(document, 100), "Enter");
    assert.ok(keyCapOf(document, 100).classList.contains("keycap--conflict"));
    assert.ok(!keyCapOf(document, 1).classList.contains("keycap--conflict"));
  });

  test("a key changed and changed back is no unsaved change", async () => {
    const { window, document } = await openControls();
    assert.equal(isDirty(document), false);
    rebind(window, 2, "KeyP");
    assert.equal(isDirty(document), true);
    rebind(window, 2, "KeyV");
    assert.equal(isDirty(document), false);
  });
});

describe("Reset, Restore Defaults and Back", () => {
  test("Reset is disabled on the default key and enabled once the key differs", async () => {
    const view = demoView();
    view.bindings[2] = 19;
    const { document } = await openControls(view);
    assert.equal(resetOf(document, 1).disabled, true);
    assert.equal(resetOf(document, 2).disabled, false);
    resetOf(document, 2).click();
    assert.equal(keyTextOf(document, 2), "V");
    assert.equal(resetOf(document, 2).disabled, true);
    assert.equal(isDirty(document), true, "the reset is an unsaved change");
  });

  test("Reset takes the default key away from whatever holds it", async () => {
    const view = demoView();
    Object.assign(view.bindings, { 2: 19, 12: 25, 77: 25 });
    const { document, bridge } = await openControls(view);
    bridge.calls.length = 0;
    resetOf(document, 2).click();
    assert.equal(keyTextOf(document, 2), "V");
    assert.equal(keyTextOf(document, 12), "Unbound");
    assert.equal(document.querySelectorAll(".keycap--conflict").length, 0);
    assert.deepEqual(bridge.calls, [], "nothing is sent");
    const saved = await savedBindings(document, bridge);
    assert.equal(saved[77], 0, "a slot without an action gives the key up too");
  });

  test("Reset to an unbound default changes no other action", async () => {
    const view = demoView();
    Object.assign(view.bindings, { 104: 19, 108: 0, 105: 0 });
    const { document, bridge } = await openControls(view);
    resetOf(document, 104).click();
    assert.deepEqual(await savedBindings(document, bridge), { ...view.bindings, 104: 0 });
  });

  test("Restore Defaults puts every action on its default, keeps other slots, asks nothing", async () => {
    const view = demoView();
    Object.assign(view.bindings, { 1: 19, 100: 82, 200: 7 });
    const { window, document, bridge } = await openControls(view);
    bridge.calls.length = 0;
    document.getElementById("controls-reset-all-button").click();
    assert.equal(keyTextOf(document, 1), "R");
    assert.equal(keyTextOf(document, 100), "W");
    assert.equal(dialogInfo(window).open, false);
    assert.equal(isDirty(document), true);
    assert.deepEqual(bridge.calls, []);
    assert.deepEqual(await savedBindings(document, bridge), { ...demoView().bindings, 200: 7 });
  });

  test("Back without unsaved changes goes straight to the menu", async () => {
    const { window, document } = await openControls();
    document.getElementById("controls-back-button").click();
    assert.equal(dialogInfo(window).open, false);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("Restore Defaults then Back asks; Keep editing keeps the edits, Discard changes returns to the last load", async () => {
    const view = demoView();
    view.bindings[1] = 19;
    const { window, document } = await openControls(view);
    const loaded = keyTexts(document);
    document.getElementById("controls-reset-all-button").click();
    document.getElementById("controls-back-button").click();
    assert.deepEqual(dialogInfo(window), {
      name: "unsavedChanges",
      open: true,
      title: "Unsaved changes",
      body: "Leaving now will discard your changes.",
      buttons: ["Discard changes", "Keep editing"],
    });
    assert.equal(document.querySelector("#dialog-actions > button:nth-child(2)").className, "btn btn--primary");

    clickDialogButton(document, "Keep editing");
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
    assert.equal(keyTextOf(document, 1), "R");

    document.getElementById("controls-back-button").click();
    clickDialogButton(document, "Discard changes");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.deepEqual(keyTexts(document), loaded);
    assert.equal(keyTextOf(document, 1), "P");
    assert.equal(isDirty(document), false);
  });

  test("Escape on the screen does what Back does; a held-down Escape does not", async () => {
    const { window, document } = await openControls();
    rebind(window, 1, "KeyP");
    const press = (repeat) =>
      document.body.dispatchEvent(new window.KeyboardEvent("keydown", { key: "Escape", code: "Escape", repeat, bubbles: true, cancelable: true }));
    press(true);
    assert.equal(dialogInfo(window).open, false);
    assert.equal(press(false), false, "the key is used");
    assert.equal(dialogInfo(window).name, "unsavedChanges");
    // In the dialog Escape keeps editing: the dialog goes, the edits and the screen stay.
    press(false);
    assert.equal(dialogInfo(window).open, false);
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
    assert.equal(isDirty(document), true);
    press(false);
    clickDialogButton(document, "Discard changes");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("entering again replaces the edits with the new view", async () => {
    const { window, document, page } = await openControls();
    rebind(window, 2, "KeyP");
    page.screens.goMenu();
    await page.controlsScreen.enterControlsFlow();
    assert.equal(keyTextOf(document, 2), "V");
    assert.equal(isDirty(document), false);
  });

  test("the screen appears only once the view has arrived", async () => {
    const reply = deferred();
    const { document, bridge } = await loadPage({ commands: { load_controls: () => reply.promise } });
    document.getElementById("landing-controls-button").click();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    reply.resolve(demoView());
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
    assert.deepEqual(invokedCommands(bridge), ["load_settings", "bootstrap_runtime", "list_backups", "load_controls"]);
  });
});
