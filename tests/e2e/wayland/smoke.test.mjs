// The window on Wayland: a short walk through the program under a headless Weston, GDK on its
// Wayland backend (the runner, tests/e2e/wayland.sh, leaves no X display to fall back on),
// driven through WebKitWebDriver as the X11 suite is. Start, the landing screen, the wizard's
// first step with its clip playing, a rebind on the controls screen and its Save, and Exit.
//
// The headless compositor has no seat, so no window there ever gets the keyboard focus, and the
// page plays clips only while its window has it. The test stands in for the focus
// (document.hasFocus and the focus event), as the X11 suite stands in for a gamepad; what it
// shows is that the clip then decodes and plays on Wayland, not how the compositor hands out
// the focus.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import {
  clickDialogButton,
  saveScreenshot,
  scratchSpace,
  shownScreen,
  waitForDialog,
  withApp,
} from "../helpers.mjs";

const gameFolder = scratchSpace();

const keyCap = (slot) => `.action-row[data-slot="${slot}"] .keycap:not(.keycap--fixed)`;

test("on Wayland: landing, a wizard step's clip, a controls rebind and Save, then Exit", async () => {
  assert.equal(process.env.DISPLAY, undefined, "an X display is left for GDK to fall back on");
  assert.ok(process.env.WAYLAND_DISPLAY, "no Wayland display");
  assert.equal(process.env.GDK_BACKEND, "wayland");
  const folder = gameFolder("wayland");
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing", "wayland-landing");
    // Full screen on the compositor's one output.
    assert.deepEqual(
      await driver.execute("return [window.innerWidth, window.innerHeight, screen.width, screen.height];"),
      [1280, 800, 1280, 800],
    );

    // The wizard's first step, past the warning about the demo's changed settings.
    await driver.click(await driver.find("#landing-mods-button"));
    await waitForDialog(driver, "Custom settings will be lost");
    await clickDialogButton(driver, "Continue");
    await shownScreen(driver, "screen-question");
    const clip = '.option-card[data-option-id="widescreen"] video';
    await driver.execute(`document.hasFocus = () => true; window.dispatchEvent(new FocusEvent("focus")); return true;`);
    // Playing: not paused, and its time moves on.
    const start = await driver.waitFor(
      `const video = document.querySelector(${JSON.stringify(clip)});
       return video !== null && !video.paused && video.readyState >= 2 && video.currentTime > 0 && video.currentTime;`,
      { timeout: 20000 },
    );
    await driver.waitFor(`return document.querySelector(${JSON.stringify(clip)}).currentTime !== ${start};`);
    await saveScreenshot(driver, "wayland-wizard");
    await driver.click(await driver.find("#back-button"));
    await shownScreen(driver, "screen-landing");

    // A rebind with a real key press, and Save.
    await driver.click(await driver.find("#landing-controls-button"));
    await shownScreen(driver, "screen-controls");
    await driver.click(await driver.find(keyCap(2)));
    await waitForDialog(driver, "Set key: Quick Melee");
    await driver.pressKey("p");
    await driver.waitFor(`return document.querySelector(${JSON.stringify(keyCap(2))}).textContent === "P";`);
    await driver.click(await driver.find("#controls-save-button"));
    await waitForDialog(driver, "Settings applied");
    const saved = JSON.parse(fs.readFileSync(path.join(folder, "quickforge/keybinds.json"), "utf8"));
    assert.equal(saved.bindings["2"], 19, "Quick Melee saved on P (scancode 19)");
    await saveScreenshot(driver, "wayland-controls-saved");

    await clickDialogButton(driver, "Back to menu");
    await shownScreen(driver, "screen-landing");
    // The window goes away during the click, so the driver may report the click as failed.
    await driver.click(await driver.find("#landing-exit-button")).catch(() => {});
    assert.equal(await driver.exitStatus(), "0");
  });
});
