// The accessibility checker (axe-core) inside the real window, on every screen and dialog a
// player meets: the landing, the settings warning, a wizard step, the review, the save's notice,
// the restore list and its confirmation, the controls, a key capture, and the error screen.
import { test } from "node:test";
import assert from "node:assert/strict";

import { Keys } from "./webdriver.mjs";
import { axeViolations, clickDialogButton, scratchSpace, shownScreen, waitForDialog, withApp } from "./helpers.mjs";

const gameFolder = scratchSpace();

// Rules of moderate or minor impact the page is known to break, each with the reason it stays.
const ACCEPTED = new Map();

// Nothing serious or critical; anything milder only where it is accepted above.
async function assertAccessible(driver, shot) {
  const found = await axeViolations(driver, shot);
  const refused = found.filter((rule) => !(ACCEPTED.has(rule.id) && (rule.impact === "moderate" || rule.impact === "minor")));
  assert.deepEqual(refused, [], `axe-core on ${shot}`);
}

const clickId = async (driver, id) => driver.click(await driver.find(`#${id}`));
const waitForNoDialog = (driver) => driver.waitFor(`return !document.body.classList.contains("screen-dialog");`);

test("the wizard, its review and the save's notice, the restore list and its confirmation: nothing serious or critical", async () => {
  await withApp(gameFolder("wizard"), async (driver) => {
    await shownScreen(driver, "screen-landing");
    await assertAccessible(driver, "landing");

    await clickId(driver, "landing-mods-button");
    await waitForDialog(driver, "Custom settings will be lost");
    await assertAccessible(driver, "settings-warning");
    await clickDialogButton(driver, "Continue");

    // Every step: the first card, until the last step offers the review.
    for (let steps = 0; ; steps++) {
      assert.ok(steps < 20, "the wizard never offered the review");
      await shownScreen(driver, "screen-question");
      if (steps === 0) await assertAccessible(driver, "question");
      await driver.click(await driver.find("#options-grid > .option-card"));
      await driver.waitFor(`return document.querySelector("#options-grid > .option-card").classList.contains("option-card--selected");`);
      if (await driver.execute(`return !document.getElementById("review-button").hidden;`)) break;
      const question = await driver.execute(`return document.getElementById("question-text").textContent;`);
      await clickId(driver, "next-button");
      await driver.waitFor(`return document.getElementById("question-text").textContent !== ${JSON.stringify(question)};`);
    }
    await assertAccessible(driver, "last-question");
    await clickId(driver, "review-button");
    await shownScreen(driver, "screen-review");
    await assertAccessible(driver, "review");
    await clickId(driver, "review-save-button");
    await waitForDialog(driver, "Settings applied");
    await assertAccessible(driver, "settings-applied");
    await clickDialogButton(driver, "Back to menu");

    await shownScreen(driver, "screen-landing");
    await clickId(driver, "landing-restore-button");
    await shownScreen(driver, "screen-restore");
    await assertAccessible(driver, "restore-list");
    await driver.click(await driver.find("#backup-list .backup-row__restore"));
    await waitForDialog(driver, "Restore earlier settings?");
    await assertAccessible(driver, "restore-confirm");
    await clickDialogButton(driver, "Cancel");
    await waitForNoDialog(driver);
  });
});

test("the controls, a key capture and a save's notice: nothing serious or critical", async () => {
  await withApp(gameFolder("controls"), async (driver) => {
    await shownScreen(driver, "screen-landing");
    await clickId(driver, "landing-controls-button");
    await shownScreen(driver, "screen-controls");
    await driver.waitFor(`return document.querySelectorAll(".action-row").length > 0;`);
    await assertAccessible(driver, "controls");

    await driver.click(await driver.find(".action-row .keycap:not(.keycap--fixed)"));
    await driver.waitFor(`return document.body.classList.contains("screen-dialog");`);
    await assertAccessible(driver, "key-capture");
    await driver.pressKey(Keys.escape);
    await waitForNoDialog(driver);

    await clickId(driver, "controls-save-button");
    await driver.waitFor(`return document.body.classList.contains("screen-dialog");`);
    await assertAccessible(driver, "controls-saved");
  });
});

test("the error screen of a start outside a game folder: nothing serious or critical", async () => {
  await withApp(gameFolder("no-marker", { fromDemo: false }), async (driver) => {
    await shownScreen(driver, "screen-error");
    await assertAccessible(driver, "error");
  });
});
