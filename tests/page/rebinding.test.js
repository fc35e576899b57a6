"use strict";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { baseScreenClasses, callNames, deferred, settle } = require("./page_harness");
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
  viewOf,
} = require("./controls_fixture");

const saves = (bridge) =>
  bridge.calls.filter((call) => call.name === "invoke" && call.args[0] === "save_keybinds").map((call) => call.args[1]);

const dialogName = (window) => window.Tunewright.screens.dialogName();

// Every row's slot and the name on its key cap.
const keyTexts = (document) =>
  [...document.querySelectorAll(".action-row")].map((row) => [row.dataset.slot, keyTextOf(document, row.dataset.slot)]);

// Clicks the key cap of `slot` and presses the key with this code.
function rebind(window, slot, code) {
  keyCapOf(window.document, slot).click();
  return pressCode(window, code);
}

describe("starting a capture", () => {
  test("a click on a key cap opens the capture dialog for that action and arms its cap", async () => {
    const { window, document } = await openControls();
    keyCapOf(document, 2).click();
    assert.deepEqual(dialogInfo(window), {
      name: "setKey",
      open: true,
      title: "Set key: Quick Melee",
      body: "Press any keyEsc to cancelBackspace to clear",
      buttons: ["Cancel"],
    });
    const body = document.getElementById("dialog-body");
    assert.deepEqual(
      [...body.children].map((child) => child.className),
      ["dialog__hint", "dialog__note"],
    );
    assert.ok(keyCapOf(document, 2).classList.contains("keycap--armed"));
  });

  test("Cancel ends the capture and changes nothing", async () => {
    const { window, document } = await openControls();
    keyCapOf(document, 2).click();
    clickDialogButton(document, "Cancel");
    assert.equal(dialogInfo(window).open, false);
    assert.equal(keyTextOf(document, 2), "V");
    assert.equal(document.querySelectorAll(".keycap--armed").length, 0);
    assert.equal(isDirty(document), false);
  });
});

describe("capturing a key", () => {
  // [name, code, dialog left open, key cap text of slot 2 afterwards, unsaved]
  const cases = [
    ["a free key binds it", "KeyP", null, "P", true],
    ["a modifier is a key like any other", "ShiftRight", null, "Right Shift", true],
    ["Backspace unbinds", "Backspace", null, "Unbound", true],
    ["Escape cancels", "Escape", null, "V", false],
    ["the action's own key is no clash", "KeyV", null, "V", false],
    ["Enter is reserved", "Enter", "reservedKey", "V", false],
    ["a blacklisted key is reserved", "Backquote", "reservedKey", "V", false],
    ["a key outside the key table cannot be bound", "NumpadEqual", "reservedKey", "V", false],
    ["a key another action holds asks", "KeyW", "keyInUse", "V", false],
  ];
  for (const [name, code, dialog, text, dirty] of cases) {
    test(`${name} (${code})`, async () => {
      const { window, document } = await openControls();
      const event = rebind(window, 2, code);
      assert.equal(event.defaultPrevented, true);
      assert.equal(dialogName(window), dialog);
      assert.equal(keyTextOf(document, 2), text);
      assert.equal(isDirty(document), dirty);
      assert.equal(document.querySelectorAll(".keycap--armed").length, 0);
    });
  }

  test("the reserved-key dialog names the key: Enter, a blacklisted key, an unknown code", async () => {
    for (const [code, name] of [
      ["Enter", "Enter"],
      ["Backquote", "`"],
      ["NumpadEqual", "NumpadEqual"],
      ["", "Unidentified"],
    ]) {
      const { window } = await openControls();
      rebind(window, 2, code);
      const dialog = dialogInfo(window);
      assert.deepEqual([dialog.title, dialog.body, dialog.buttons], ["Reserved key", `${name} cannot be bound.`, ["OK"]], code);
    }
  });

  test("OK on the reserved-key dialog captures again for the same action", async () => {
    const { window, document } = await openControls();
    rebind(window, 2, "Enter");
    clickDialogButton(document, "OK");
    assert.equal(dialogName(window), "setKey");
    assert.equal(dialogInfo(window).title, "Set key: Quick Melee");
    assert.ok(keyCapOf(document, 2).classList.contains("keycap--armed"));
    pressCode(window, "KeyP");
    assert.equal(keyTextOf(document, 2), "P");
    assert.equal(dialogName(window), null);
  });

  test("a reserved key that belongs to a gamepad button names the button", async () => {
    const view = demoView();
    view.reserved = [{ scancode: 82, n64_button: "DPAD_UP" }];
    const { window, document } = await openControls(view);
    rebind(window, 2, "ArrowUp");
    assert.equal(
      document.getElementById("dialog-body").textContent,
      "\u2191 is the fixed virtual gamepad mapping for the D-Pad Up button.You cannot currently rebind it.",
    );
  });

  test("keys are swallowed while capturing and left alone otherwise", async () => {
    const { window, document } = await openControls();
    const seen = [];
    document.addEventListener("keydown", (event) => seen.push(event.code));
    document.body.addEventListener("keydown", (event) => seen.push(`body:${event.code}`));
    const idle = pressCode(window, "KeyP");
    assert.equal(idle.defaultPrevented, false);
    assert.deepEqual(seen, ["body:KeyP", "KeyP"]);
    seen.length = 0;
    rebind(window, 2, "KeyJ");
    assert.deepEqual(seen, []);
  });

  test("no key is captured while the reserved notice or the clash question is open", async () => {
    for (const first of ["Enter", "KeyW"]) {
      const { window, document } = await openControls();
      rebind(window, 2, first);
      const open = dialogName(window);
      const event = pressCode(window, "KeyP");
      assert.equal(event.defaultPrevented, false, first);
      assert.equal(dialogName(window), open, first);
      assert.equal(keyTextOf(document, 2), "V", first);
    }
  });

  test("Backspace unbinds even when another action is unbound too", async () => {
    const { window, document } = await openControls();
    assert.equal(keyTextOf(document, 104), "Unbound");
    rebind(window, 2, "Backspace");
    assert.equal(dialogName(window), null);
    assert.equal(keyTextOf(document, 2), "Unbound");
    assert.equal(keyTextOf(document, 104), "Unbound");
  });

  test("only actions count as holders: a slot without an action keeps its key alongside", async () => {
    const view = demoView();
    view.bindings[77] = 19;
    const { window, document, bridge } = await openControls(view);
    rebind(window, 2, "KeyP");
    assert.equal(dialogName(window), null);
    document.getElementById("controls-save-button").click();
    await settle();
    const [sent] = saves(bridge);
    assert.deepEqual([sent.bindings[2], sent.bindings[77]], [19, 19]);
  });

  test("a key pressed in a capture dialog that no key cap opened only closes it", async () => {
    const { window, document } = await openControls();
    const before = keyTexts(document);
    window.Tunewright.screens.showDialog({ name: "setKey", title: "stray" });
    assert.equal(pressCode(window, "KeyP").defaultPrevented, true);
    assert.equal(dialogName(window), null);
    assert.deepEqual(keyTexts(document), before);
    assert.equal(isDirty(document), false);
  });

  test("a virtual gamepad row is rebound the same way", async () => {
    const { window, document } = await openControls();
    rebind(window, 104, "KeyF");
    assert.equal(keyTextOf(document, 104), "F");
    assert.equal(isDirty(document), true);
  });
});

describe("a key another action holds", () => {
  test("names the holder and offers Swap, Unbind and Cancel", async () => {
    const { window, document } = await openControls();
    rebind(window, 2, "KeyW");
    assert.deepEqual(dialogInfo(window), {
      name: "keyInUse",
      open: true,
      title: "Key already in use",
      body: "W is already bound to Move Forward (VIRTUAL GAMEPAD).",
      buttons: ["Swap", "Unbind Move Forward", "Cancel"],
    });
    assert.equal(document.querySelector("#dialog-actions > button").className, "btn btn--primary");
  });

  // [name, button, slot 2 afterwards, holder (slot 100) afterwards, unsaved]
  const choices = [
    ["Swap gives the holder the old key", "Swap", "W", "V", true],
    ["Unbind leaves the holder without a key", "Unbind Move Forward", "W", "Unbound", true],
    ["Cancel changes nothing", "Cancel", "V", "W", false],
  ];
  for (const [name, button, rebound, holder, dirty] of choices) {
    test(name, async () => {
      const { window, document } = await openControls();
      rebind(window, 2, "KeyW");
      clickDialogButton(document, button);
      assert.deepEqual([keyTextOf(document, 2), keyTextOf(document, 100)], [rebound, holder]);
      assert.equal(isDirty(document), dirty);
      assert.equal(dialogName(window), null);
      assert.equal(document.querySelectorAll(".keycap--conflict, .keycap--armed").length, 0);
      assert.equal(pressCode(window, "KeyP").defaultPrevented, false, "no key is captured any more");
    });
  }

  test("Swap when the rebound action had no key leaves the holder unbound", async () => {
    const view = demoView();
    view.bindings[2] = 0;
    const { window, document } = await openControls(view);
    rebind(window, 2, "KeyW");
    clickDialogButton(document, "Swap");
    assert.deepEqual([keyTextOf(document, 2), keyTextOf(document, 100)], ["W", "Unbound"]);
  });

  test("the escaped texts of the holder reach the body only as text", async () => {
    const view = viewOf([action(1, "a", "A & <b>", "QF <i>", 4), action(2, "b", "B", "QF Controls", 5)]);
    const { window, document } = await openControls(view);
    rebind(window, 2, "KeyA");
    assert.equal(dialogInfo(window).body, "A is already bound to A & <b> (QF <i>).");
    assert.equal(document.querySelector("#dialog-body b, #dialog-body i"), null);
    assert.deepEqual(dialogInfo(window).buttons, ["Swap", "Unbind A & <b>", "Cancel"]);
  });
});

describe("saving", () => {
  test("sends every binding, then marks them saved and offers the menu or quitting", async () => {
    const { window, document, bridge } = await openControls();
    rebind(window, 2, "KeyP");
    rebind(window, 100, "ArrowUp");
    bridge.calls.length = 0;
    document.getElementById("controls-save-button").click();
    await settle();
    const expected = { ...demoView().bindings, 2: 19, 100: 82 };
    assert.deepEqual(saves(bridge), [{ bindings: Object.fromEntries(Object.entries(expected).map(([k, v]) => [String(k), v])) }]);
    assert.equal(isDirty(document), false);
    assert.deepEqual(dialogInfo(window), {
      name: "bindingsSaved",
      open: true,
      title: "Settings applied",
      body:
        "Your bindings were applied." +
        "A backup of your previous files was kept: Restore earlier settings on the first screen undoes this save.",
      buttons: ["Back to menu", "Quit"],
    });
    clickDialogButton(document, "Back to menu");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("with nothing changed, Save writes nothing and says so; a change undone by hand counts as none", async () => {
    const { window, document, bridge } = await openControls();
    const before = keyTextOf(document, 2);
    rebind(window, 2, "KeyP");
    rebind(window, 2, `Key${before}`);
    document.getElementById("controls-save-button").click();
    await settle();
    assert.deepEqual(saves(bridge), []);
    assert.deepEqual(dialogInfo(window), {
      name: "bindingsUnchanged",
      open: true,
      title: "Nothing to save",
      body: "No key has changed since the last save, so nothing was written.",
      buttons: ["OK"],
    });
    clickDialogButton(document, "OK");
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
  });

  test("Quit after saving closes the window; a refused close ends on the error screen", async () => {
    for (const [close, screen] of [
      [() => undefined, "screen-controls"],
      [() => Promise.reject("cannot close"), "screen-error"],
    ]) {
      const { window, document, bridge } = await openControls(demoView(), { win: { close } });
      rebind(window, 2, "KeyP");
      document.getElementById("controls-save-button").click();
      await settle();
      clickDialogButton(document, "Quit");
      await settle();
      assert.ok(callNames(bridge).includes("window.close"));
      assert.deepEqual(baseScreenClasses(document), [screen]);
      assert.equal(dialogName(window), null);
    }
  });

  test("a refused save names the key and its holders, and keeps the edits unsaved", async () => {
    const refusal = "Scancode 40 is reserved and cannot be bound.";
    const view = viewOf([action(1, "a", "A", "QF Controls", 4), gamepadRow(0, "START", "Pause", 40)]);
    const { window, document, bridge } = await openControls(view, {
      commands: { save_keybinds: () => Promise.reject(refusal) },
    });
    rebind(window, 1, "KeyP");
    document.getElementById("controls-save-button").click();
    await settle();
    assert.deepEqual(dialogInfo(window), {
      name: "bindingsSaveFailed",
      open: true,
      title: "Could not save bindings",
      body: "Enter cannot be bound: give Pause another key, then save again.",
      buttons: ["OK"],
    });
    assert.equal(saves(bridge).length, 1);
    clickDialogButton(document, "OK");
    assert.equal(keyTextOf(document, 1), "P");
    assert.equal(isDirty(document), true);
    assert.ok(keyCapOf(document, 100).classList.contains("keycap--conflict"));
  });

  // The back end's refusals stay word for word what pack tools read; the page says them with the
  // key's name and the actions that hold it in the bindings it sent.
  const S = 22;
  const holders = [
    gamepadRow(1, "C_DOWN", "Move Back", S),
    action(8, "item_gas_mask", "Gas Mask", "QF Controls", S),
    action(9, "item_vitamin_x", "Vitamin <X>", "QF Controls", 27),
    action(10, "crouch", "Crouch", "QF Controls", 224),
    // Unbound and rebound before each save, so that there is a change to send.
    action(11, "flashlight", "Flashlight", "QF Controls", 0),
  ];
  // [name, bindings changed before saving, the back end's refusal, the dialog's text]
  const refusals = [
    [
      "a key held twice",
      {},
      "Scancode 22 is already assigned to another action.",
      "S is used by Move Back and Gas Mask: give one of them another key, then save again.",
    ],
    [
      "a key held three times, one label with markup",
      { 9: S },
      "Scancode 22 is already assigned to another action.",
      "S is used by Move Back, Gas Mask and Vitamin <X>: give one of them another key, then save again.",
    ],
    ["a reserved key", { 10: 41 }, "Scancode 41 is reserved and cannot be bound.", "Escape cannot be bound: give Crouch another key, then save again."],
    [
      "a key held by one action and a slot no action owns, as the back end words it",
      { 50: 224 },
      "Scancode 224 is already assigned to another action.",
      "Scancode 224 is already assigned to another action.",
    ],
    [
      "a refusal for a key no action holds, as the back end words it",
      {},
      "Scancode 99 is already assigned to another action.",
      "Scancode 99 is already assigned to another action.",
    ],
    ["a failure to write, as the back end words it", {}, "/games/q/controls.tmp: Permission denied", "/games/q/controls.tmp: Permission denied"],
  ];
  for (const [name, changed, refusal, text] of refusals) {
    test(`the save-failure text for ${name}`, async () => {
      const { window, document } = await openControls(viewOf(holders, { bindings: changed }), {
        commands: { save_keybinds: () => Promise.reject(refusal) },
      });
      rebind(window, 11, "KeyL");
      document.getElementById("controls-save-button").click();
      await settle();
      assert.equal(dialogInfo(window).body, text);
      assert.equal(document.querySelector("#dialog-body img, #dialog-body x"), null);
    });
  }

  test("a save failure reported as a list of lines shows every line", async () => {
    const { window, document } = await openControls(demoView(), {
      commands: { save_keybinds: () => Promise.reject({ errors: ["first", "second"] }) },
    });
    rebind(window, 2, "KeyP");
    document.getElementById("controls-save-button").click();
    await settle();
    assert.equal(dialogInfo(window).body, "first\nsecond");
  });

  test("two presses of Save send two saves, and a key changed meanwhile stays unsaved", async () => {
    const replies = [deferred(), deferred()];
    const { window, document, bridge } = await openControls(demoView(), {
      commands: { save_keybinds: () => replies[saves(bridge).length - 1].promise },
    });
    rebind(window, 2, "KeyP");
    const save = document.getElementById("controls-save-button");
    save.click();
    save.click();
    assert.equal(saves(bridge).length, 2);
    rebind(window, 1, "KeyJ");
    replies[0].resolve(null);
    replies[1].resolve(null);
    await settle();
    assert.equal(keyTextOf(document, 1), "J");
    assert.equal(isDirty(document), true, "J was pressed after both saves had been sent");
    assert.equal(saves(bridge)[1].bindings[2], 19);
    assert.equal(saves(bridge)[1].bindings[1], 21);
  });
});

describe("keyboard focus after a capture", () => {
  // [name, key pressed while capturing, dialog button clicked afterwards (or none)]
  const endings = [
    ["a new key", "KeyJ", null],
    ["Escape", "Escape", null],
    ["Backspace", "Backspace", null],
    ["a clash resolved by Swap", "KeyW", "Swap"],
    ["a clash resolved by Unbind", "KeyW", "Unbind Move Forward"],
    ["a clash cancelled", "KeyW", "Cancel"],
  ];
  for (const [name, code, button] of endings) {
    test(`returns to the key just handled after ${name}`, async () => {
      const { window, document } = await openControls();
      await rebind(window, 2, code);
      if (button) clickDialogButton(document, button);
      assert.equal(dialogName(window), null);
      assert.equal(document.activeElement, keyCapOf(document, 2));
    });
  }
});
