// The landing screen's "Reduce motion" switch in the real window, served from the program's own
// scheme: whether the player's choice is still there when the program is started again.
import { test } from "node:test";
import assert from "node:assert/strict";

import { scratchSpace, shownScreen, withApp } from "./helpers.mjs";

const gameFolder = scratchSpace();

const motionState = (driver) =>
  driver.execute(`return {
    pressed: document.getElementById("landing-motion-button").getAttribute("aria-pressed"),
    still: document.body.classList.contains("reduce-motion"),
  };`);

// The window keeps the page's storage in memory only; the choice is kept in the game folder's
// settings instead.
test("the Reduce motion choice holds when the program is started again", async () => {
  const folder = gameFolder("reduce-motion");
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    assert.deepEqual(await motionState(driver), { pressed: "false", still: false }, "the display asks for no reduced motion");
    await driver.click(await driver.find("#landing-motion-button"));
    await driver.waitFor(`return document.body.classList.contains("reduce-motion");`);
  });
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    assert.deepEqual(await motionState(driver), { pressed: "true", still: true });
  });
});
