// The last save's answers and the change review in the real window: save the demo wizard, enter
// again, take the kept answers, change one step, read the review, save from it, and check the
// review against the files the save left.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { clickDialogButton, dialogInfo, runCli, scratchSpace, shownScreen, waitForDialog, withApp } from "./helpers.mjs";

const gameFolder = scratchSpace();

const readJson = (folder, file) => JSON.parse(fs.readFileSync(path.join(folder, file), "utf8"));
const valueAt = (document, key) => key.split(".").reduce((node, part) => (node === undefined ? undefined : node[part]), document);

const FIRST_SAVE = [
  ["aspect_ratio", "widescreen"],
  ["perspective", "third_person"],
  ["crosshair", "Dynamic"],
  ["hud_layout", "modern"],
  // The wide screen's preset picked "expanded"; the player took it back.
  ["hud_scale", "original"],
  ["startup", "None"],
  ["cheats", "on"],
];

async function shownStep(driver) {
  return driver.execute(`
    const cards = [...document.querySelectorAll("#options-grid > .option-card")];
    return {
      question: document.getElementById("question-text").textContent,
      selected: cards.filter((card) => card.getAttribute("aria-checked") === "true").map((card) => card.dataset.optionId),
      tagged: cards.filter((card) => card.querySelector(".option-card__current")).map((card) => card.dataset.optionId),
      offer: !document.getElementById("remembered-line").hidden,
      review: !document.getElementById("review-button").hidden,
    };`);
}

async function waitForStep(driver, wizard, stepId) {
  const { question } = wizard.steps.find((step) => step.id === stepId);
  await driver.waitFor(
    `return document.getElementById("question-text").textContent === ${JSON.stringify(question)} &&
            document.getElementById("screen-question").getAttribute("aria-hidden") === "false" &&
            !document.body.classList.contains("screen-dialog");`,
  );
}

const clickCard = async (driver, optionId) => driver.click(await driver.find(`#options-grid > .option-card[data-option-id="${optionId}"]`));
const clickId = async (driver, id) => driver.click(await driver.find(`#${id}`));

// From the landing screen, through the settings warning start-up showed.
async function enterWizard(driver, wizard) {
  await shownScreen(driver, "screen-landing");
  await clickId(driver, "landing-mods-button");
  await waitForDialog(driver, "Custom settings will be lost");
  await clickDialogButton(driver, "Continue");
  await waitForStep(driver, wizard, wizard.steps[0].id);
}

// The review as listed: each file with its rows' keys and texts.
function reviewOnScreen(driver) {
  return driver.execute(`
    return [...document.querySelectorAll("#review-list > .review-file[data-file]")].map((item) => ({
      file: item.dataset.file,
      mod: item.querySelector(".review-file__mod")?.textContent ?? null,
      unchanged: item.querySelector(".review-file__unchanged") !== null,
      switches: [...item.querySelectorAll(".review-row--switch")].map((row) => row.textContent),
      rows: [...item.querySelectorAll(".review-row[data-key]")].map((row) => ({
        key: row.dataset.key,
        name: row.querySelector(".review-row__label").firstChild.textContent,
        before: row.querySelector(".review-row__before").textContent,
        after: row.querySelector(".review-row__after").textContent,
        stored: [row.dataset.before ?? null, row.dataset.after ?? null],
        source: row.querySelector(".review-row__source").textContent,
      })),
    }));`);
}

test("save, enter again, take the kept answers, change one step, review and save from the review", async () => {
  const folder = gameFolder("review");
  const wizard = runCli(folder, "load_wizard").value;
  await withApp(folder, async (driver) => {
    // The warning's details list what start-up found changed.
    await shownScreen(driver, "screen-landing");
    await clickId(driver, "landing-mods-button");
    await waitForDialog(driver, "Custom settings will be lost");
    await clickDialogButton(driver, "Show details");
    await driver.waitFor(`return document.querySelectorAll(".drift-details__entry").length > 0;`);
    assert.match((await dialogInfo(driver)).body, /QF Camera: Field of View/);
    await clickDialogButton(driver, "Continue");

    for (const [stepId, optionId] of FIRST_SAVE) {
      await waitForStep(driver, wizard, stepId);
      await clickCard(driver, optionId);
      await clickId(driver, "next-button");
    }
    await waitForDialog(driver, "Settings applied");
    assert.deepEqual(readJson(folder, "quickforge/wizard_answers.json").answers, Object.fromEntries(FIRST_SAVE));
    await clickDialogButton(driver, "Back to menu");

    await enterWizard(driver, wizard);
    const first = await shownStep(driver);
    assert.deepEqual(first, { question: wizard.steps[0].question, selected: [], tagged: ["widescreen"], offer: true, review: false });
    await clickId(driver, "use-remembered-button");
    await driver.waitFor(`return document.querySelector(".option-card--selected[data-option-id='widescreen']") !== null;`);

    for (const [stepId, optionId] of FIRST_SAVE) {
      await waitForStep(driver, wizard, stepId);
      const step = await shownStep(driver);
      assert.deepEqual([stepId, step.selected, step.tagged], [stepId, [optionId], [optionId]]);
      if (stepId === "cheats") break;
      await clickId(driver, "next-button");
    }
    // The one change: cheats off.
    await clickCard(driver, "off");
    assert.equal((await shownStep(driver)).review, true);
    await clickId(driver, "review-button");
    await shownScreen(driver, "screen-review", "review-changes");

    const review = await reviewOnScreen(driver);
    // The first save wrote the same answers but cheats: the one change an answer makes is the
    // cheat menu's mod switched off (named as its settings are); its settings go back to their defaults with the reset.
    const answered = review.flatMap((file) => file.rows.map((row) => ({ file: file.file, ...row }))).filter((row) => row.source === "your answer");
    assert.deepEqual(answered, [], "no other answer changes a value");
    const modsList = review.find((file) => file.file === "mods.json");
    assert.deepEqual(modsList && modsList.switches, ["Switched off: QF Cheats"], "the changed answer is listed");
    const cheatsSettings = review.find((file) => file.file === "mod_config/kvtr_cheats.json");
    assert.deepEqual(
      cheatsSettings && cheatsSettings.rows.filter((row) => row.key === "storage.enable_debug_menu").map(({ name, before, after, source }) => ({ name, before, after, source })),
      [{ name: "Debug Menu", before: "On", after: "Off", source: "reset to default" }],
      "the cheat menu's setting goes back to its default, by its name and in words",
    );
    // The mods whose settings stay as they are: one line, not one heading each.
    const kept = await driver.execute(`return document.querySelector("#review-list > .review-kept > .review-file__unchanged")?.textContent ?? null;`);
    assert.match(kept, /^(1 other mod keeps its settings|\d+ other mods keep their settings)$/);
    assert.deepEqual(review.filter((file) => file.unchanged && file.file.startsWith("mod_config/")), [], "no kept mod listed on its own");
    const rows = review.flatMap((file) => file.rows);
    assert.deepEqual(rows.filter((row) => ["mod_id", "mod_version", "recomp_version"].includes(row.key)), [], "the settings files' stamps are not listed");
    assert.deepEqual(rows.filter((row) => /^"/.test(row.before) || /^"/.test(row.after)), [], "values without JSON quotes");
    const before = Object.fromEntries(review.map((file) => [file.file, readJson(folder, file.file)]));
    for (const file of review) {
      for (const row of file.rows) {
        const old = valueAt(before[file.file], row.key);
        assert.equal(row.stored[0], old === undefined ? null : JSON.stringify(old), `${file.file} ${row.key} before`);
      }
    }

    await clickId(driver, "review-save-button");
    await waitForDialog(driver, "Settings applied");
    let compared = 0;
    for (const file of review) {
      const after = readJson(folder, file.file);
      if (file.unchanged) {
        assert.deepEqual(after, before[file.file], `${file.file} listed as no change`);
        continue;
      }
      for (const row of file.rows) {
        const now = valueAt(after, row.key);
        assert.equal(row.stored[1], now === undefined ? null : JSON.stringify(now), `${file.file} ${row.key} after`);
        compared += 1;
      }
      for (const line of file.switches) {
        const [, how, name] = line.match(/^Switched (on|off): (.+)$/);
        // The mod is named as its settings file is in the same review.
        const settings = review.find((other) => other.mod === name);
        const mod = settings ? settings.file.replace(/^mod_config\/(.+)\.json$/, "$1") : name;
        assert.equal(after.enabled_mods.includes(mod), how === "on", `${file.file}: ${line}`);
        compared += 1;
      }
    }
    assert.ok(compared >= 2, `compared ${compared} values`);
    assert.equal(readJson(folder, "quickforge/wizard_answers.json").answers.cheats, "off");
  });
});

test("the reset warning's details name a settings file that is no JSON, and asking writes nothing", async () => {
  const folder = gameFolder("unreadable-settings");
  const damaged = path.join(folder, "mod_config/kvtr_cheats.json");
  fs.writeFileSync(damaged, '{"storage": {"enable_debug_menu": "On"}, oops');
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    await clickId(driver, "landing-mods-button");
    await waitForDialog(driver, "Custom settings will be lost");
    await clickDialogButton(driver, "Show details");
    await driver.waitFor(`return /cannot be read/.test(document.getElementById("dialog-body").textContent);`);
    const { body } = await dialogInfo(driver);
    assert.match(body, /QF Cheats/);
    assert.ok(!body.includes("mod_config/"), body);
    await clickDialogButton(driver, "Show files");
    await driver.waitFor(`return document.getElementById("dialog-body").textContent.includes("QF Cheats: mod_config/kvtr_cheats.json");`);
    await clickDialogButton(driver, "Cancel");
    await shownScreen(driver, "screen-landing");
  });
  assert.equal(fs.readFileSync(damaged, "utf8"), '{"storage": {"enable_debug_menu": "On"}, oops', "nothing written");
});
