// The window in the player's language, in the real program: German from the system's locale on
// every kind of screen, the demo pack's own German texts on its wizard, and the landing screen's
// switch back to English, which every screen follows at once and which holds at the next start.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import path from "node:path";

import { clickDialogButton, root, runCli, scratchSpace, shownScreen, waitForDialog, waitForNoDialog, withApp } from "./helpers.mjs";

const require = createRequire(import.meta.url);
const ENGLISH = require(path.join(root, "dist/strings.js")).WIZARD_STRINGS;
const GERMAN = require(path.join(root, "dist/lang/de.js")).texts;

const gameFolder = scratchSpace();

// A German system; the variables a test machine may carry that would win over LANG are emptied.
const germanSystem = { env: { LANG: "de_DE.UTF-8", LANGUAGE: "", LC_ALL: "", LC_MESSAGES: "" } };

const textOf = (driver, selector) => driver.execute(`return document.querySelector(${JSON.stringify(selector)}).textContent.trim();`);

// The texts of the screens the test visits, in one language.
async function screenTexts(driver) {
  await shownScreen(driver, "screen-landing");
  const landing = await textOf(driver, '[data-ui="landing.welcomeTitle"]');
  const lang = await driver.execute("return document.documentElement.lang;");
  await driver.click(await driver.find("#landing-controls-button"));
  await shownScreen(driver, "screen-controls");
  const controls = await textOf(driver, '#screen-controls [data-ui="controls.title"]');
  await driver.click(await driver.find("#controls-back-button"));
  await shownScreen(driver, "screen-landing");
  await driver.click(await driver.find("#landing-restore-button"));
  await shownScreen(driver, "screen-restore");
  const restore = await textOf(driver, '#screen-restore [data-ui="restore.title"]');
  await driver.click(await driver.find("#restore-back-button"));
  await shownScreen(driver, "screen-landing");
  return { lang, landing, controls, restore };
}

const expected = (texts, lang) => ({
  lang,
  landing: texts.landing.welcomeTitle,
  controls: texts.controls.title,
  restore: texts.restore.title,
});

test("under a German system every screen is German, and English picked on the landing screen holds everywhere and at the next start", async () => {
  const folder = gameFolder("german");
  const wizard = runCli(folder, "load_wizard").value;
  const germanQuestions = wizard.steps.map((step) => step.translations?.de?.question).filter(Boolean);
  assert.ok(germanQuestions.length > 0, "the demo wizard carries German questions");

  await withApp(
    folder,
    async (driver) => {
      assert.deepEqual(await screenTexts(driver), expected(GERMAN, "de"));

      // A dialog and a wizard step: the window's words and the pack's own German.
      await driver.click(await driver.find("#landing-mods-button"));
      await waitForDialog(driver, GERMAN.dialogs.settingsWillReset.title);
      await clickDialogButton(driver, GERMAN.common.continue);
      await shownScreen(driver, "screen-question");
      const question = await textOf(driver, "#question-text");
      assert.ok(germanQuestions.includes(question), `the question "${question}" is one of the pack's German ones`);
      await driver.click(await driver.find("#back-button"));
      await shownScreen(driver, "screen-landing");

      // The switch lists English in its own name; picking it changes the screens without a restart.
      await driver.click(await driver.find("#landing-language-button"));
      await driver.waitFor(`return document.body.classList.contains("screen-dialog");`);
      await clickDialogButton(driver, "English");
      await waitForNoDialog(driver);
      assert.deepEqual(await screenTexts(driver), expected(ENGLISH, "en"));
    },
    germanSystem,
  );

  await withApp(
    folder,
    async (driver) => {
      assert.deepEqual(await screenTexts(driver), expected(ENGLISH, "en"), "the pick holds over the system's German");
    },
    germanSystem,
  );
});
