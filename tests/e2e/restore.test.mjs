// Restore earlier settings in the real program: a wizard save undone from the list, and an
// interrupted save undone from the landing screen's notice; the files on disk compared byte for
// byte with the ones from before the save.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import {
  clickDialogButton,
  dialogInfo,
  focusInfo,
  runCli,
  saveScreenshot,
  scratchSpace,
  shownScreen,
  waitForDialog,
  withApp,
} from "./helpers.mjs";

const gameFolder = scratchSpace();

// Every file of the game folder with its bytes, leaving out the backup sets and the launcher's
// own files at the top.
function filesOf(folder) {
  const files = new Map();
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(folder, relative), { withFileTypes: true })) {
      const name = path.posix.join(relative, entry.name);
      if (name === "quickforge/backups" || (relative === "" && entry.name.startsWith(".launch"))) continue;
      if (relative === "" && entry.name === ".exit-status") continue;
      if (entry.isDirectory()) walk(name);
      else files.set(name, fs.readFileSync(path.join(folder, name)));
    }
  };
  walk("");
  return files;
}

function assertSameFiles(actual, expected) {
  assert.deepEqual([...actual.keys()].sort(), [...expected.keys()].sort());
  for (const [name, bytes] of expected) assert.ok(actual.get(name).equals(bytes), `${name} differs`);
}

const changedFiles = (now, before) =>
  [...new Set([...now.keys(), ...before.keys()])].filter((name) => !(now.has(name) && before.has(name) && now.get(name).equals(before.get(name))));

const rowLabels = (driver) =>
  driver.execute(`return [...document.querySelectorAll("#backup-list .backup-row__label")].map((label) => label.textContent);`);

// From the landing screen through the settings warning, then on every step the first card and
// Next, until Save.
async function saveFirstCards(driver) {
  await driver.click(await driver.find("#landing-mods-button"));
  await waitForDialog(driver, "Custom settings will be lost");
  await clickDialogButton(driver, "Continue");
  for (let steps = 0; steps < 20; steps++) {
    await shownScreen(driver, "screen-question");
    const { question, next } = await driver.execute(`return {
      question: document.getElementById("question-text").textContent,
      next: document.getElementById("next-button").textContent,
    };`);
    await driver.click(await driver.find("#options-grid > .option-card"));
    await driver.waitFor(`return document.querySelector("#options-grid > .option-card").getAttribute("aria-checked") === "true";`);
    await driver.click(await driver.find("#next-button"));
    if (next === "Save") return;
    await driver.waitFor(`return document.getElementById("question-text").textContent !== ${JSON.stringify(question)};`);
  }
  throw new Error("the wizard never offered Save");
}

// The confirmation over whatever is shown: it starts on Cancel and names the files; Restore runs.
async function confirmRestore(driver) {
  await waitForDialog(driver, "Restore earlier settings?");
  assert.equal((await focusInfo(driver)).text, "Cancel");
  await clickDialogButton(driver, "Restore");
  await waitForDialog(driver, "Settings restored");
}

// Ends the program as a player would, so that it has left the game folder before the folder is
// removed. The window goes away during the click, so the driver may report the click as failed.
async function exitFromLanding(driver) {
  await shownScreen(driver, "screen-landing");
  await driver.click(await driver.find("#landing-exit-button")).catch(() => {});
  assert.equal(await driver.exitStatus(), "0");
}

test("a wizard save undone from Restore earlier settings gives back every file as it was", async () => {
  const folder = gameFolder("undo-wizard-save");
  const before = filesOf(folder);
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    await saveFirstCards(driver);
    await waitForDialog(driver, "Settings applied");
    assert.match((await dialogInfo(driver)).body, /A backup of your previous files was kept/);
    const saved = changedFiles(filesOf(folder), before);
    assert.ok(saved.length > 0, "the save changed files");
    await clickDialogButton(driver, "Back to menu");

    await shownScreen(driver, "screen-landing");
    await driver.click(await driver.find("#landing-restore-button"));
    await shownScreen(driver, "screen-restore", "restore-list");
    const [newest] = await rowLabels(driver);
    assert.match(newest, /^Mod wizard save — \d{1,2} [A-Z][a-z]{2} \d{4}, \d\d:\d\d — \d+ files?$/);
    await driver.click(await driver.find("#backup-list .backup-row__restore"));
    await waitForDialog(driver, "Restore earlier settings?");
    // The mods' settings by the mods' names; the paths behind Show files.
    const { body } = await dialogInfo(driver);
    assert.match(body, /QF [A-Za-z]+ settings/);
    assert.ok(!body.includes("mod_config/"), body);
    await clickDialogButton(driver, "Show files");
    await driver.waitFor(`return document.getElementById("dialog-body").textContent.includes("mod_config/");`);
    const withFiles = (await dialogInfo(driver)).body;
    for (const name of saved) assert.ok(withFiles.includes(name), `the confirmation names ${name}`);
    await saveScreenshot(driver, "restore-confirm");
    await confirmRestore(driver);

    assertSameFiles(filesOf(folder), before);
    await clickDialogButton(driver, "Back to menu");
    await shownScreen(driver, "screen-landing");
    await driver.click(await driver.find("#landing-restore-button"));
    await shownScreen(driver, "screen-restore");
    assert.match((await rowLabels(driver))[0], /^Undo of: Mod wizard save — /);
    await driver.click(await driver.find("#restore-back-button"));
    await exitFromLanding(driver);
  });
});

test("an interrupted save is reported at start-up, and its button puts the files back", async () => {
  const folder = gameFolder("interrupted-save");
  const before = filesOf(folder);
  const { steps } = runCli(folder, "load_wizard").value;
  const ops = steps.flatMap((step) => step.options[0].writes);
  assert.equal(runCli(folder, "apply_outputs", { outputRoot: folder, ops }).status, 0);
  assert.ok(changedFiles(filesOf(folder), before).length > 0, "the save changed files");
  // A save killed before it ended leaves a set without an outcome.
  const [newest] = runCli(folder, "list_backups").value;
  const manifest = path.join(folder, "quickforge/backups", newest.id, "manifest.json");
  fs.writeFileSync(manifest, JSON.stringify({ ...JSON.parse(fs.readFileSync(manifest, "utf8")), outcome: null }));

  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    const notice = () =>
      driver.execute(`const notice = document.getElementById("landing-interrupted");
                      return { shown: !notice.hidden && notice.getBoundingClientRect().height > 0, text: document.getElementById("landing-interrupted-text").textContent };`);
    const shown = await notice();
    assert.equal(shown.shown, true);
    assert.match(shown.text, /^Your last save did not finish \(Mod wizard save, /);
    await saveScreenshot(driver, "restore-interrupted-notice");
    await driver.click(await driver.find("#landing-interrupted-button"));
    await confirmRestore(driver);
    assertSameFiles(filesOf(folder), before);
    await clickDialogButton(driver, "OK");
    assert.equal((await notice()).shown, false);
    await exitFromLanding(driver);
  });
});
