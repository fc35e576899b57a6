// The controls screen in the real program: keys rebound with real key presses on copies of the
// demo folder, clashes and reserved keys resolved, saved, and the files on disk compared byte for
// byte with what the chosen keys must produce.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import {
  runCli,
  clickDialogButton,
  connectGamepad,
  dialogInfo,
  focusInfo,
  pressPad,
  saveScreenshot,
  scratchSpace,
  shownScreen,
  waitForDialog,
  waitForFocusOn,
  waitForNoDialog,
  waitForWindowTitle,
  windowTitles,
  withApp,
} from "./helpers.mjs";
import { Keys } from "./webdriver.mjs";

const gameFolder = scratchSpace();

// The demo's keys as the back end reports them for an untouched copy of the demo folder.
let referenceBindings;
function demoBindings() {
  if (referenceBindings === undefined) {
    const loaded = runCli(gameFolder("reference"), "load_controls");
    assert.equal(loaded.status, 0, JSON.stringify(loaded.value));
    referenceBindings = loaded.value.bindings;
  }
  return { ...referenceBindings };
}

const read = (folder, file) => fs.readFileSync(path.join(folder, file), "utf8");

// The written form of the program's JSON files: two spaces per level, keys in byte order (the
// keys here are ASCII, where the default string order is the byte order), no final newline.
function pretty(value, level = 0) {
  const inner = "  ".repeat(level + 1);
  const outer = "  ".repeat(level);
  if (Array.isArray(value)) {
    if (value.length === 0) return "[]";
    return `[\n${value.map((item) => inner + pretty(item, level + 1)).join(",\n")}\n${outer}]`;
  }
  if (value !== null && typeof value === "object") {
    const keys = Object.keys(value).sort();
    if (keys.length === 0) return "{}";
    return `{\n${keys.map((key) => `${inner}${JSON.stringify(key)}: ${pretty(value[key], level + 1)}`).join(",\n")}\n${outer}}`;
  }
  return JSON.stringify(value);
}

// The demo catalogue's gamepad buttons, by pseudo-slot.
const GAMEPAD = ["C_UP", "C_DOWN", "C_LEFT", "C_RIGHT", "Z", "L", "R", "B", "A"];

// The two files a save of `bindings` must leave in a folder whose controls.json was `controls`.
function expectedFiles(controls, bindings) {
  const saved = {};
  const config = structuredClone(controls);
  for (const [slot, scancode] of Object.entries(bindings)) {
    const button = GAMEPAD[Number(slot) - 100];
    if (button === undefined) {
      saved[slot] = scancode;
    } else {
      const entries = config.keyboard[button];
      const primary = scancode === 0 ? { input_id: 0, input_type: 0 } : { input_id: scancode, input_type: 1 };
      config.keyboard[button] = [primary, entries.length >= 2 ? entries[1] : { input_id: 0, input_type: 0 }];
    }
  }
  return {
    keybinds: `{\n  "version": 1,\n  "bindings": ${pretty(saved, 1)}\n}`,
    controls: pretty(config),
  };
}

// ---------- Driving the screen ----------

const keyCap = (slot) => `.action-row[data-slot="${slot}"] .keycap:not(.keycap--fixed)`;

const keyText = (driver, slot) =>
  driver.execute(`return document.querySelector(${JSON.stringify(keyCap(slot))}).textContent;`);

const waitForKeyText = (driver, slot, text) =>
  driver.waitFor(`const cap = document.querySelector(${JSON.stringify(keyCap(slot))});
                  return cap !== null && cap.textContent === ${JSON.stringify(text)};`);

const isDirty = (driver) => driver.execute(`return !document.getElementById("controls-dirty").hidden;`);


async function clickKeyCap(driver, slot, label) {
  await driver.click(await driver.find(keyCap(slot)));
  await waitForDialog(driver, `Set key: ${label}`);
}

// Rebinds with a real key press; the key arrives as a keydown with its physical code.
async function rebind(driver, slot, label, key, text) {
  await clickKeyCap(driver, slot, label);
  await driver.pressKey(key);
  if (text === undefined) return;
  await waitForNoDialog(driver);
  await waitForKeyText(driver, slot, text);
}

async function openFromLanding(driver) {
  await shownScreen(driver, "screen-landing");
  await driver.click(await driver.find("#landing-controls-button"));
}

// Records the code of every key-down before the page sees it.
const RECORD_CODES = `window.seenCodes = [];
  window.addEventListener("keydown", (event) => window.seenCodes.push(event.code), true);
  return true;`;

// ---------- Tests ----------

test("rebinding from the landing screen with real key presses, then Save: both files byte for byte", async () => {
  const folder = gameFolder("rebind");
  const controlsBefore = JSON.parse(read(folder, "controls.json"));
  await withApp(folder, async (driver) => {
    await openFromLanding(driver);
    await shownScreen(driver, "screen-controls", "controls");
    assert.equal(await keyText(driver, 2), "V");
    assert.equal(await keyText(driver, 100), "W");
    assert.equal(await isDirty(driver), false);
    await driver.execute(RECORD_CODES);

    // A mod action and a virtual gamepad key.
    await clickKeyCap(driver, 2, "Quick Melee");
    await saveScreenshot(driver, "controls-capture");
    await driver.pressKey("p");
    await waitForKeyText(driver, 2, "P");
    assert.equal(await isDirty(driver), true);
    await rebind(driver, 104, "Fire", "f", "F");
    await rebind(driver, 16, "Quick Load", Keys.shiftRight, "Right Shift");

    // W belongs to Move Forward: Swap gives Move Forward the old key of Alternate Fire.
    await rebind(driver, 1, "Alternate Fire", "w");
    await waitForDialog(driver, "Key already in use");
    const conflict = await dialogInfo(driver);
    assert.equal(conflict.body, "W is already bound to Move Forward (VIRTUAL GAMEPAD).");
    assert.deepEqual(conflict.buttons, ["Swap", "Unbind Move Forward", "Cancel"]);
    await saveScreenshot(driver, "controls-conflict");
    await clickDialogButton(driver, "Swap");
    await waitForKeyText(driver, 1, "W");
    await waitForKeyText(driver, 100, "R");

    // E belongs to Use / Open: Unbind leaves it without a key.
    await rebind(driver, 13, "Show Objective", "e");
    await waitForDialog(driver, "Key already in use");
    await clickDialogButton(driver, "Unbind Use / Open");
    await waitForKeyText(driver, 13, "E");
    await waitForKeyText(driver, 107, "Unbound");

    // Enter is reserved and Help has no key code the game knows; both explain and capture again.
    await rebind(driver, 10, "Crouch", Keys.enter);
    await waitForDialog(driver, "Reserved key");
    assert.equal((await dialogInfo(driver)).body, "Enter cannot be bound.");
    await clickDialogButton(driver, "OK");
    await waitForDialog(driver, "Set key: Crouch");
    await driver.pressKey(Keys.help);
    await waitForDialog(driver, "Reserved key");
    assert.equal((await dialogInfo(driver)).body, "Help cannot be bound.");
    await clickDialogButton(driver, "OK");
    await waitForDialog(driver, "Set key: Crouch");
    await driver.pressKey(Keys.escape);
    await waitForNoDialog(driver);
    assert.equal(await keyText(driver, 10), "Left Ctrl");
    // The Escape that cancelled the capture did not also leave the screen.
    await shownScreen(driver, "screen-controls");

    await rebind(driver, 15, "Quick Save", Keys.backspace, "Unbound");

    const codes = await driver.execute("return window.seenCodes;");
    assert.deepEqual(codes, ["KeyP", "KeyF", "ShiftRight", "KeyW", "KeyE", "Enter", "Help", "Escape", "Backspace"]);
    assert.equal(await driver.execute(`return document.querySelectorAll(".keycap--conflict").length;`), 0);

    await driver.click(await driver.find("#controls-save-button"));
    await waitForDialog(driver, "Settings applied");
    assert.deepEqual((await dialogInfo(driver)).buttons, ["Back to menu", "Quit"]);
    assert.equal(await isDirty(driver), false);

    const bindings = { ...demoBindings(), 1: 26, 2: 19, 13: 8, 15: 0, 16: 229, 100: 21, 104: 9, 107: 0 };
    const expected = expectedFiles(controlsBefore, bindings);
    assert.equal(read(folder, "quickforge/keybinds.json"), expected.keybinds);
    assert.equal(read(folder, "controls.json"), expected.controls);
    assert.ok(!fs.existsSync(path.join(folder, "controls.tmp")));

    // Back on the screen later, the saved keys are read back and the new layout of controls.json
    // does not count as a changed mapping.
    await clickDialogButton(driver, "Back to menu");
    await openFromLanding(driver);
    await shownScreen(driver, "screen-controls");
    assert.equal((await dialogInfo(driver)).open, false);
    for (const [slot, text] of [
      [1, "W"],
      [2, "P"],
      [100, "R"],
      [104, "F"],
      [107, "Unbound"],
      [15, "Unbound"],
    ]) {
      assert.equal(await keyText(driver, slot), text, `slot ${slot}`);
    }
  });
});

test("Configure keys in the wizard's success dialog opens the controls screen", async () => {
  const folder = gameFolder("from-wizard");
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    await driver.click(await driver.find("#landing-mods-button"));
    await waitForDialog(driver, "Custom settings will be lost");
    await clickDialogButton(driver, "Continue");
    // One card on each shown step: the screen shape, the camera, the HUD, its size, the start-up
    // and the cheats; none of them is offered on the step before its own.
    for (const optionId of ["widescreen", "first_person", "modern", "expanded", "None", "off"]) {
      const card = `#options-grid > .option-card[data-option-id=${JSON.stringify(optionId)}]`;
      await driver.waitFor(`return document.querySelector(${JSON.stringify(card)}) !== null &&
                            document.getElementById("screen-question").getAttribute("aria-hidden") === "false";`);
      await driver.click(await driver.find(card));
      await driver.click(await driver.find("#next-button"));
    }
    await waitForDialog(driver, "Settings applied");
    assert.ok(await waitForWindowTitle("Quickforge Setup"), windowTitles());
    await clickDialogButton(driver, "Configure keys");
    await shownScreen(driver, "screen-controls");
    assert.equal((await dialogInfo(driver)).open, false);
    assert.equal(await keyText(driver, 2), "V");
    assert.equal(await driver.execute(`return document.querySelectorAll("#options-grid > *").length;`), 0);
    assert.ok(await waitForWindowTitle("Gallowind"), windowTitles());
  });
});

test("a changed controller mapping: Cancel leaves the file alone, Continue restores the default bytes", async () => {
  const folder = gameFolder("diverged");
  const file = path.join(folder, "controls.json");
  const defaultBytes = fs.readFileSync(file);
  const changed = JSON.parse(defaultBytes.toString("utf8"));
  changed.controller.A[0].input_id = 5;
  changed.keyboard.C_UP[0].input_id = 82;
  const changedBytes = JSON.stringify(changed, null, 4);
  fs.writeFileSync(file, changedBytes);

  await withApp(folder, async (driver) => {
    await openFromLanding(driver);
    await waitForDialog(driver, "The game's controls were changed");
    assert.deepEqual((await dialogInfo(driver)).buttons, ["Cancel", "Continue"]);
    await saveScreenshot(driver, "controls-diverged");
    await clickDialogButton(driver, "Cancel");
    await shownScreen(driver, "screen-landing");
    assert.equal(fs.readFileSync(file, "utf8"), changedBytes);

    await driver.click(await driver.find("#landing-controls-button"));
    await waitForDialog(driver, "The game's controls were changed");
    await clickDialogButton(driver, "Continue");
    await shownScreen(driver, "screen-controls");
    assert.ok(fs.readFileSync(file).equals(defaultBytes), "controls.json is the default document again");
    assert.ok(!fs.existsSync(path.join(folder, "controls.tmp")));
    // The keyboard change went with the reset.
    assert.equal(await keyText(driver, 100), "W");
    assert.equal((await dialogInfo(driver)).open, false);
  });
});

test("a refused save keeps the edits; Back with unsaved changes asks, and Discard returns to the last save", async () => {
  const folder = gameFolder("refused");
  const file = path.join(folder, "controls.json");
  // Move Forward on Enter: a change inside the keyboard part only, so no reset is asked for.
  const onEnter = JSON.parse(read(folder, "controls.json"));
  onEnter.keyboard.C_UP[0] = { input_id: 40, input_type: 1 };
  const onEnterBytes = JSON.stringify(onEnter, null, 4);
  fs.writeFileSync(file, onEnterBytes);
  const keybinds = path.join(folder, "quickforge/keybinds.json");

  await withApp(folder, async (driver) => {
    await openFromLanding(driver);
    await shownScreen(driver, "screen-controls");
    assert.equal(await keyText(driver, 100), "Enter");
    assert.equal(await driver.execute(`return document.querySelector(${JSON.stringify(keyCap(100))}).classList.contains("keycap--conflict");`), true);

    await rebind(driver, 2, "Quick Melee", "p", "P");
    await driver.click(await driver.find("#controls-save-button"));
    await waitForDialog(driver, "Could not save bindings");
    // The back end's "Scancode 40 is reserved and cannot be bound.", said with the key's name
    // and the action that holds it.
    const holder = await driver.execute(`return document.querySelector('.action-row[data-slot="100"] .action-row__text').textContent;`);
    assert.equal((await dialogInfo(driver)).body, `Enter cannot be bound: give ${holder} another key, then save again.`);
    await saveScreenshot(driver, "controls-save-failed");
    await clickDialogButton(driver, "OK");
    await waitForNoDialog(driver);
    assert.equal(await keyText(driver, 2), "P");
    assert.equal(await isDirty(driver), true);
    assert.equal(fs.readFileSync(file, "utf8"), onEnterBytes);
    assert.ok(!fs.existsSync(keybinds));

    // Once Move Forward is off Enter the same edits save.
    await rebind(driver, 100, "Move Forward", "w", "W");
    await driver.click(await driver.find("#controls-save-button"));
    await waitForDialog(driver, "Settings applied");
    await clickDialogButton(driver, "Back to menu");
    await shownScreen(driver, "screen-landing");
    const expected = expectedFiles(onEnter, { ...demoBindings(), 2: 19, 100: 26 });
    assert.equal(read(folder, "quickforge/keybinds.json"), expected.keybinds);
    assert.equal(read(folder, "controls.json"), expected.controls);

    // An unsaved change: Escape asks like Back, "Keep editing" stays, "Discard changes" restores
    // the saved keys.
    await openFromLanding(driver);
    await shownScreen(driver, "screen-controls");
    await rebind(driver, 2, "Quick Melee", "j", "J");
    await driver.click(await driver.find("#controls-reset-all-button"));
    await waitForKeyText(driver, 2, "V");
    await driver.pressKey(Keys.escape);
    await waitForDialog(driver, "Unsaved changes");
    assert.deepEqual((await dialogInfo(driver)).buttons, ["Discard changes", "Keep editing"]);
    await clickDialogButton(driver, "Keep editing");
    await waitForNoDialog(driver);
    await shownScreen(driver, "screen-controls");
    await driver.click(await driver.find("#controls-back-button"));
    await waitForDialog(driver, "Unsaved changes");
    await clickDialogButton(driver, "Discard changes");
    await shownScreen(driver, "screen-landing");
    assert.equal(await isDirty(driver), false);
    assert.equal(await keyText(driver, 2), "P");
    assert.equal(read(folder, "quickforge/keybinds.json"), expected.keybinds, "nothing was written");
  });
});

// ---------- Keyboard alone, and a gamepad ----------

// Waits until the key cap (or the Reset) of the row of `slot` has the focus.
const waitForFocusedRow = (driver, slot, cell = "key") =>
  driver.waitFor(`const row = document.activeElement.closest(".action-row");
                  return row !== null && row.dataset.slot === ${JSON.stringify(String(slot))} &&
                         document.activeElement.classList.contains(${JSON.stringify(cell === "key" ? "keycap" : "btn--small")});`);

// The rows in the order the arrows go through them: the virtual gamepad's, then the mod actions'.
const rowSlots = (driver) =>
  driver.execute(`return [...document.querySelectorAll(".action-row")].map((row) => Number(row.dataset.slot));`);

const STYLE_RING = "solid 3px rgb(42, 74, 134)";

test("the key-in-use and unsaved-changes dialogs with Tab, Escape and Enter only", async () => {
  const folder = gameFolder("keys-dialogs");
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    await driver.pressKey(Keys.down);
    await waitForFocusOn(driver, "landing-controls-button");
    await driver.pressKey(Keys.enter);
    await shownScreen(driver, "screen-controls");
    await waitForFocusedRow(driver, 100);
    // The style's ring, not the system's glow.
    assert.equal((await focusInfo(driver)).outline, STYLE_RING);

    const slots = await rowSlots(driver);
    for (let n = 0; n < slots.indexOf(1); n++) await driver.pressKey(Keys.down);
    await waitForFocusedRow(driver, 1);
    await saveScreenshot(driver, "keys-focus-ring-keycap");

    // W belongs to Move Forward.
    await driver.pressKey(Keys.enter);
    await waitForDialog(driver, "Set key: Alternate Fire");
    await driver.pressKey("w");
    await waitForDialog(driver, "Key already in use");
    assert.equal((await focusInfo(driver)).text, "Swap");
    for (const expected of ["Unbind Move Forward", "Cancel", "Swap"]) {
      await driver.pressKey(Keys.tab);
      await waitForFocusOn(driver, expected);
    }
    await driver.pressKey(Keys.shift, Keys.tab);
    await waitForFocusOn(driver, "Cancel");
    await driver.pressKey(Keys.escape);
    await waitForNoDialog(driver);
    await waitForFocusedRow(driver, 1);
    assert.equal(await keyText(driver, 1), "R");
    assert.equal(await keyText(driver, 100), "W");

    await driver.pressKey(Keys.enter);
    await waitForDialog(driver, "Set key: Alternate Fire");
    await driver.pressKey("w");
    await waitForDialog(driver, "Key already in use");
    await driver.pressKey(Keys.enter);
    await waitForKeyText(driver, 1, "W");
    await waitForKeyText(driver, 100, "R");
    await waitForFocusedRow(driver, 1);

    // Back's question starts on "Keep editing".
    await driver.pressKey(Keys.escape);
    await waitForDialog(driver, "Unsaved changes");
    assert.equal((await focusInfo(driver)).text, "Keep editing");
    await driver.pressKey(Keys.tab);
    await waitForFocusOn(driver, "Discard changes");
    await driver.pressKey(Keys.tab);
    await waitForFocusOn(driver, "Keep editing");
    await driver.pressKey(Keys.escape);
    await waitForNoDialog(driver);
    await waitForFocusedRow(driver, 1);
    assert.equal(await isDirty(driver), true);

    await driver.pressKey(Keys.escape);
    await waitForDialog(driver, "Unsaved changes");
    await driver.pressKey(Keys.shift, Keys.tab);
    await waitForFocusOn(driver, "Discard changes");
    await driver.pressKey(Keys.enter);
    await shownScreen(driver, "screen-landing");
    await waitForFocusOn(driver, "landing-mods-button");
    assert.ok(!fs.existsSync(path.join(folder, "quickforge/keybinds.json")), "nothing was written");
  });
});

test("a controls save with a gamepad alone: move, reset a row, restore defaults, save and leave", async () => {
  const folder = gameFolder("gamepad-controls");
  const controlsBefore = JSON.parse(read(folder, "controls.json"));
  // Two keys off their defaults to begin with: Quick Melee on P, Quick Save on nothing.
  const saved = runCli(folder, "save_keybinds", { bindings: { ...demoBindings(), 2: 19, 15: 0 } });
  assert.equal(saved.status, 0, JSON.stringify(saved.value));

  await withApp(folder, async (driver) => {
    await connectGamepad(driver);
    await pressPad(driver, "down");
    await waitForFocusOn(driver, "landing-controls-button");
    await pressPad(driver, "a");
    await shownScreen(driver, "screen-controls");
    await waitForFocusedRow(driver, 100);
    assert.equal(await keyText(driver, 2), "P");

    const slots = await rowSlots(driver);
    for (let n = 0; n < slots.indexOf(2); n++) await pressPad(driver, "down");
    await waitForFocusedRow(driver, 2);
    await pressPad(driver, "right");
    await waitForFocusedRow(driver, 2, "reset");
    await pressPad(driver, "a");
    await waitForKeyText(driver, 2, "V");
    await waitForFocusedRow(driver, 2);

    // A new key needs a keyboard, and the capture says so.
    await pressPad(driver, "a");
    await waitForDialog(driver, "Set key: Quick Melee");
    assert.match((await dialogInfo(driver)).body, /A gamepad cannot type keys: press the new key on a keyboard\./);
    await saveScreenshot(driver, "gamepad-controls-capture");
    await pressPad(driver, "b");
    await waitForNoDialog(driver);
    await waitForFocusedRow(driver, 2);

    // Down past the last row reaches the footer, which starts with Restore Defaults.
    for (let n = slots.indexOf(2); n < slots.length; n++) await pressPad(driver, "down");
    await waitForFocusOn(driver, "controls-reset-all-button");
    await pressPad(driver, "a");
    await waitForKeyText(driver, 15, "F5");

    await pressPad(driver, "start");
    await waitForDialog(driver, "Settings applied");
    assert.equal((await focusInfo(driver)).text, "Back to menu");
    const expected = expectedFiles(controlsBefore, demoBindings());
    assert.equal(read(folder, "quickforge/keybinds.json"), expected.keybinds);
    assert.equal(read(folder, "controls.json"), expected.controls);

    // B closes the notice, and B again leaves the screen, which has nothing unsaved.
    await pressPad(driver, "b");
    await waitForNoDialog(driver);
    await shownScreen(driver, "screen-controls");
    await pressPad(driver, "b");
    await shownScreen(driver, "screen-landing");
  });
});
