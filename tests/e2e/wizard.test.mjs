// The mod wizard in the real program: walked with the keyboard and with the mouse on copies of
// the demo folder, saved, and the files on disk compared with what the chosen writes produce.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { setTimeout as delay } from "node:timers/promises";

import {
  runCli,
  clickDialogButton,
  connectGamepad,
  dialogInfo,
  focusInfo,
  here,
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

// The wizard as the back end hands it over, read independently of the page.
function wizardOf(folder) {
  const loaded = runCli(folder, "load_wizard");
  assert.equal(loaded.status, 0, JSON.stringify(loaded.value));
  return loaded.value;
}

// The preview files wizard.toml names, and the four HUD pictures the page picks by name.
function previewFiles(folder) {
  const toml = fs.readFileSync(path.join(folder, "quickforge/wizard.toml"), "utf8");
  const names = new Set([...toml.matchAll(/"assets\/([^"]+)"/g)].map((match) => match[1]));
  for (const layout of ["vanilla", "modern"]) {
    for (const scale of ["original", "expanded"]) names.add(`hud_${layout}_${scale}.jpg`);
  }
  return [...names];
}

const FIXTURE_CLIP = path.join(here, "fixtures/clip.webm");
const FIXTURE_PICTURE = path.join(here, "fixtures/picture.png");

// A copy of the demo with every preview in place: the demo's own media where they exist, the
// fixtures for the rest. `clips` are replaced by the 4-second fixture clip, whose length the
// preview checks rely on.
function wizardFolder(name, { clips = [] } = {}) {
  const folder = gameFolder(name);
  const assets = path.join(folder, "quickforge/assets");
  fs.mkdirSync(assets, { recursive: true });
  for (const file of previewFiles(folder)) {
    const target = path.join(assets, file);
    if (clips.includes(file)) fs.copyFileSync(FIXTURE_CLIP, target);
    else if (!fs.existsSync(target)) fs.copyFileSync(file.endsWith(".webm") ? FIXTURE_CLIP : FIXTURE_PICTURE, target);
  }
  return folder;
}

// A fresh copy of the demo with the command-line companion's apply_outputs run on the writes of
// `chosen`: the files the app must leave behind. `chosen` names, in step order, the card picked
// on each step whose answer counts (a hidden step's does not); the writes of each card are as
// load_wizard gives them.
function referenceFolder(name, chosen) {
  const folder = gameFolder(name);
  const { steps } = wizardOf(folder);
  const ops = chosen.flatMap(([stepId, optionId]) => {
    const step = steps.find((candidate) => candidate.id === stepId);
    return step.options.find((candidate) => candidate.id === optionId).writes;
  });
  const applied = runCli(folder, "apply_outputs", { outputRoot: folder, ops });
  assert.equal(applied.status, 0, JSON.stringify(applied.value));
  return folder;
}

function outputFiles(folder) {
  const configs = fs.readdirSync(path.join(folder, "mod_config")).map((file) => `mod_config/${file}`);
  return ["graphics.json", "mods.json", ...configs].sort();
}

function assertSameOutputs(actual, expected) {
  assert.deepEqual(outputFiles(actual), outputFiles(expected));
  for (const file of outputFiles(expected)) {
    assert.equal(fs.readFileSync(path.join(actual, file), "utf8"), fs.readFileSync(path.join(expected, file), "utf8"), file);
  }
}

const readJson = (folder, file) => JSON.parse(fs.readFileSync(path.join(folder, file), "utf8"));

// ---------- Driving the screen ----------

async function screenInfo(driver) {
  return driver.execute(`
    const cards = [...document.querySelectorAll("#options-grid > .option-card")];
    const next = document.getElementById("next-button");
    return {
      question: document.getElementById("question-text").textContent,
      cards: cards.map((card) => card.dataset.optionId),
      selected: cards.filter((card) => card.getAttribute("aria-checked") === "true").map((card) => card.dataset.optionId),
      focused: cards.indexOf(document.activeElement),
      next: next.textContent,
      nextDisabled: next.disabled,
      backDisabled: document.getElementById("back-button").disabled,
    };`);
}

// From the landing screen through the settings warning (the demo folder has changed settings).
async function enterWizard(driver, wizard) {
  await shownScreen(driver, "screen-landing");
  await driver.click(await driver.find("#landing-mods-button"));
  await waitForDialog(driver, "Custom settings will be lost");
  await clickDialogButton(driver, "Continue");
  await onStep(driver, wizard, wizard.steps[0].id);
}

async function onStep(driver, wizard, stepId) {
  const step = wizard.steps.find((candidate) => candidate.id === stepId);
  await driver.waitFor(
    `return document.getElementById("question-text").textContent === ${JSON.stringify(step.question)} &&
            document.getElementById("screen-question").getAttribute("aria-hidden") === "false";`,
  );
}

const waitForFocus = (driver, index) =>
  driver.waitFor(`return document.activeElement === document.querySelectorAll("#options-grid > .option-card")[${index}];`);

const waitForSelected = (driver, optionId) =>
  driver.waitFor(`const card = document.querySelector('#options-grid > .option-card[aria-checked="true"]');
                  return card !== null && card.dataset.optionId === ${JSON.stringify(optionId)};`);

// Moves the keyboard focus to the option's card with the arrow and page keys, then presses Enter.
async function chooseWithKeys(driver, optionId) {
  const { cards, focused } = await screenInfo(driver);
  const target = cards.indexOf(optionId);
  assert.ok(target >= 0, `${optionId} not among ${cards}`);
  for (let index = focused; index !== target; ) {
    const forward = target > index;
    await driver.pressKey(forward ? (index % 2 ? Keys.pageDown : Keys.right) : index % 2 ? Keys.left : Keys.pageUp);
    index += forward ? 1 : -1;
    await waitForFocus(driver, index);
  }
  await driver.pressKey(Keys.enter);
  await waitForSelected(driver, optionId);
}

// Right from the last card moves on (on the last step, to the footer: moving never saves).
async function nextWithKeys(driver) {
  const { cards, focused } = await screenInfo(driver);
  for (let index = focused; index < cards.length - 1; index++) {
    await driver.pressKey(Keys.right);
    await waitForFocus(driver, index + 1);
  }
  await driver.pressKey(Keys.right);
}

// Every file below `folder` with its bytes, by its relative path.
function filesUnder(folder, relative = "") {
  const files = {};
  for (const entry of fs.readdirSync(path.join(folder, relative), { withFileTypes: true })) {
    const name = path.join(relative, entry.name);
    if (entry.isDirectory()) Object.assign(files, filesUnder(folder, name));
    else files[name] = fs.readFileSync(path.join(folder, name)).toString("base64");
  }
  return files;
}

async function clickCard(driver, optionId) {
  await driver.click(await driver.find(`#options-grid > .option-card[data-option-id=${JSON.stringify(optionId)}]`));
  await waitForSelected(driver, optionId);
}

// For the screenshots only: the step's pictures decoded, its clips showing a frame and its stills
// on theirs. Media that fail are removed by the page, so they never hold this up; a slow machine
// only gets a less complete picture.
async function screenshotStep(driver, shot) {
  await driver
    .waitFor(
      `const parked = (video) => !video.classList.contains("option-card__video--still") ||
                                 (!video.seeking && video.currentTime > 0);
       return [...document.querySelectorAll("#options-grid img")].every((img) => img.complete) &&
              [...document.querySelectorAll("#options-grid video")].every((video) => video.readyState >= 2 && parked(video));`,
      { timeout: 5000 },
    )
    .catch(() => {});
  await saveScreenshot(driver, shot);
}

const clickNext = async (driver) => driver.click(await driver.find("#next-button"));
const clickBack = async (driver) => driver.click(await driver.find("#back-button"));

// With the mouse: on each step of `picks` in turn, its card, then Next.
async function clickThrough(driver, wizard, picks) {
  for (const [stepId, optionId] of picks) {
    await onStep(driver, wizard, stepId);
    await clickCard(driver, optionId);
    await clickNext(driver);
  }
}

// ---------- Tests ----------

// Every step shown and answered: the classic camera brings in the crosshair step.
const WIDESCREEN_THIRD_PERSON = [
  ["aspect_ratio", "widescreen"],
  ["perspective", "third_person"],
  ["crosshair", "Dynamic"],
  ["hud_layout", "modern"],
  ["hud_scale", "expanded"],
  ["startup", "None"],
  ["cheats", "on"],
];

test("the whole demo wizard with the keyboard: every step, Save, and the files on disk", async () => {
  const folder = wizardFolder("keyboard");
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    assert.ok(await waitForWindowTitle("Quickforge Setup"), windowTitles());

    // [step, card chosen with the keys (null: none), card selected then, progress in percent]
    const walk = [
      // One step of six: the crosshair step shows only once the classic camera is chosen.
      ["aspect_ratio", "widescreen", "widescreen", "17"],
      ["perspective", "third_person", "third_person", "29"],
      ["crosshair", "Dynamic", "Dynamic", "43"],
      ["hud_layout", "modern", "modern", "57"],
      // Answered by the widescreen screen's preset: only Right is needed here.
      ["hud_scale", null, "expanded", "71"],
      ["startup", "None", "None", "86"],
      ["cheats", "on", "on", "100"],
    ];
    for (const [index, [stepId, optionId, selected, progress]] of walk.entries()) {
      await onStep(driver, wizard, stepId);
      if (optionId !== null) await chooseWithKeys(driver, optionId);
      const info = await screenInfo(driver);
      assert.deepEqual(info.selected, [selected], stepId);
      assert.equal(info.next, index === walk.length - 1 ? "Save" : "Next", stepId);
      assert.equal(
        await driver.execute(`return document.getElementById("progress-bar").getAttribute("aria-valuenow");`),
        progress,
        stepId,
      );
      await screenshotStep(driver, `wizard-${index + 1}-${stepId}`);
      await nextWithKeys(driver);
    }

    // Past the last card the keys reach the footer and stop there; the folder is as it was
    // until Save itself is pressed.
    const untouched = filesUnder(folder);
    await waitForFocusOn(driver, "Review changes");
    await driver.pressKey(Keys.pageDown);
    await waitForFocusOn(driver, "Save");
    await driver.pressKey(Keys.right);
    await driver.pressKey(Keys.pageDown);
    assert.equal((await focusInfo(driver)).text, "Save");
    assert.equal((await dialogInfo(driver)).open, false);
    assert.deepEqual(filesUnder(folder), untouched, "moving wrote nothing");
    await driver.pressKey(Keys.enter);

    await waitForDialog(driver, "Settings applied");
    assert.deepEqual((await dialogInfo(driver)).buttons, ["Back to menu", "Configure keys", "Quit"]);
    await saveScreenshot(driver, "wizard-saved");

    assertSameOutputs(folder, referenceFolder("keyboard-expected", WIDESCREEN_THIRD_PERSON));
    assert.equal(readJson(folder, "graphics.json").display.aspect_ratio, "Expand");
    assert.equal(readJson(folder, "mod_config/kvtr_better_first_person.json").storage.crosshair_tp, "Dynamic");
    assert.equal(readJson(folder, "mod_config/kvtr_better_hud.json").storage.hud_scale, "Expanded");
    assert.ok(readJson(folder, "mods.json").enabled_mods.includes("kvtr_cheats"));

    await clickDialogButton(driver, "Back to menu");
    await shownScreen(driver, "screen-landing");
    assert.ok(await waitForWindowTitle("Gallowind"), windowTitles());
  });
});

test("the demo wizard with the mouse: a preset, a step hidden and shown again, Save and Quit", async () => {
  const folder = wizardFolder("mouse");
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    await clickCard(driver, "standard");
    await clickNext(driver);
    await onStep(driver, wizard, "perspective");
    await clickCard(driver, "third_person");
    await clickNext(driver);
    await onStep(driver, wizard, "crosshair");
    await clickCard(driver, "Dynamic");

    // The first-person camera hides the crosshair step and offers the immersive HUD.
    await clickBack(driver);
    await onStep(driver, wizard, "perspective");
    await clickCard(driver, "first_person");
    await clickNext(driver);
    await onStep(driver, wizard, "hud_layout");
    assert.deepEqual((await screenInfo(driver)).cards, ["original", "modern", "immersive"]);

    // Back to the classic camera: the crosshair step returns with its answer.
    await clickBack(driver);
    await onStep(driver, wizard, "perspective");
    await clickCard(driver, "third_person");
    await clickNext(driver);
    await onStep(driver, wizard, "crosshair");
    assert.deepEqual((await screenInfo(driver)).selected, ["Dynamic"]);
    await clickBack(driver);
    await onStep(driver, wizard, "perspective");
    await clickCard(driver, "first_person");
    await clickNext(driver);

    await onStep(driver, wizard, "hud_layout");
    await clickCard(driver, "immersive");
    await clickNext(driver);

    // Pre-answered by the 4:3 screen: selected on arrival, Next ready without a click.
    await onStep(driver, wizard, "hud_scale");
    const preset = await screenInfo(driver);
    assert.deepEqual(preset.selected, ["original"]);
    assert.equal(preset.nextDisabled, false);
    await clickNext(driver);

    await onStep(driver, wizard, "startup");
    await clickCard(driver, "Light");
    await clickNext(driver);
    await onStep(driver, wizard, "cheats");
    await clickCard(driver, "off");
    assert.equal((await screenInfo(driver)).next, "Save");
    await clickNext(driver);
    await waitForDialog(driver, "Settings applied");

    // The crosshair answer stayed behind while its step was hidden, and writes nothing.
    assertSameOutputs(
      folder,
      referenceFolder("mouse-expected", [
        ["aspect_ratio", "standard"],
        ["perspective", "first_person"],
        ["hud_layout", "immersive"],
        ["hud_scale", "original"],
        ["startup", "Light"],
        ["cheats", "off"],
      ]),
    );
    assert.equal(readJson(folder, "mod_config/kvtr_better_first_person.json").storage.crosshair_tp, "Static");
    assert.equal(readJson(folder, "mod_config/kvtr_better_hud.json").storage.console_style, "None");
    assert.equal(readJson(folder, "graphics.json").display.aspect_ratio, "Original");

    // The window goes away during the click, so the driver may report the click as failed.
    await clickDialogButton(driver, "Quit").catch(() => {});
    assert.equal(await driver.exitStatus(), "0");
  });
});

test("a failed save shows why and offers Retry, which succeeds once the cause is gone", async () => {
  const folder = wizardFolder("failure");
  const wizard = wizardOf(folder);
  const graphics = path.join(folder, "graphics.json");
  const original = fs.readFileSync(graphics, "utf8");
  fs.rmSync(graphics);
  fs.mkdirSync(graphics);
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    await clickThrough(driver, wizard, WIDESCREEN_THIRD_PERSON);
    await waitForDialog(driver, "Could not apply settings");
    const failure = await dialogInfo(driver);
    assert.equal(failure.body, `${graphics}: Is a directory`);
    assert.deepEqual(failure.buttons, ["OK"]);
    await saveScreenshot(driver, "wizard-save-failed");
    await clickDialogButton(driver, "OK");

    // Back leaves the retry state; saving again fails the same way.
    await clickBack(driver);
    await onStep(driver, wizard, "startup");
    const retry = await screenInfo(driver);
    assert.deepEqual([retry.next, retry.nextDisabled], ["Next", false], "Back leaves the retry state");
    await clickNext(driver);
    await onStep(driver, wizard, "cheats");
    await clickNext(driver);
    await waitForDialog(driver, "Could not apply settings");
    await clickDialogButton(driver, "OK");
    assert.deepEqual(await screenInfo(driver).then((info) => [info.next, info.nextDisabled]), ["Retry", false]);

    fs.rmdirSync(graphics);
    fs.writeFileSync(graphics, original);
    await clickNext(driver);
    await waitForDialog(driver, "Settings applied");
    assertSameOutputs(folder, referenceFolder("failure-expected", WIDESCREEN_THIRD_PERSON));
  });
});

test("Escape on the first step asks before leaving answers, Left there stays; entering again starts over", async () => {
  const folder = wizardFolder("leaving");
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    await chooseWithKeys(driver, "widescreen");
    await driver.pressKey(Keys.escape);
    await waitForDialog(driver, "Leave without saving?");
    await waitForFocusOn(driver, "Keep answering");
    await driver.pressKey(Keys.escape);
    await waitForNoDialog(driver);
    assert.deepEqual((await screenInfo(driver)).selected, ["widescreen"]);
    await driver.pressKey(Keys.escape);
    await waitForDialog(driver, "Leave without saving?");
    await clickDialogButton(driver, "Leave without saving");
    await shownScreen(driver, "screen-landing");
    assert.ok(await waitForWindowTitle("Gallowind"), windowTitles());

    await enterWizard(driver, wizard);
    const fresh = await screenInfo(driver);
    assert.deepEqual(fresh.selected, [], "answers start over");
    assert.equal(fresh.focused, 1, "the focused card's place is kept");
    await driver.pressKey(Keys.left);
    await waitForFocus(driver, 0);
    await driver.pressKey(Keys.left);
    await driver.pressKey(Keys.pageUp);
    assert.equal((await screenInfo(driver)).focused, 0);
    await shownScreen(driver, "screen-question");
    // No answer given: Escape leaves at once.
    await driver.pressKey(Keys.escape);
    await shownScreen(driver, "screen-landing");
  });
});

// Samples a clip on every animation frame until its time has wrapped round once and come back
// past its fade-in, or until the time is up.
const SAMPLE_LOOP = `
  const [selector, limitMs] = arguments;
  const done = arguments[arguments.length - 1];
  const video = document.querySelector(selector);
  if (!video) return done({ error: "no clip" });
  const samples = [];
  const started = performance.now();
  let wrapped = false;
  const sample = () => {
    const time = video.currentTime;
    const opacity = Number(getComputedStyle(video).opacity);
    if (samples.length > 0 && time < samples[samples.length - 1].time) wrapped = true;
    samples.push({ time, opacity });
    if ((wrapped && time > 1) || performance.now() - started > limitMs) {
      done({ samples, wrapped, duration: video.duration, paused: video.paused, connected: video.isConnected });
    } else {
      requestAnimationFrame(sample);
    }
  };
  requestAnimationFrame(sample);`;

const frameOf = (driver, optionId) =>
  driver.execute(`
    const preview = document.querySelector('.option-card[data-option-id=${JSON.stringify(optionId)}] .option-card__preview');
    const media = preview.querySelector("img, video");
    const box = preview.getBoundingClientRect();
    const mediaBox = media ? media.getBoundingClientRect() : null;
    return {
      frame: ["crop", "widescreen", "pillarbox"].filter((name) => preview.classList.contains("preview-thumb--" + name)),
      ratio: box.width / box.height,
      mediaShare: mediaBox ? mediaBox.width / box.width : null,
    };`);

const COLUMN_COUNT = `getComputedStyle(document.getElementById("options-grid")).gridTemplateColumns.split(" ").length`;
const gridColumns = (driver) => driver.execute(`return ${COLUMN_COUNT};`);

test("previews: framing follows the screen shape, clips loop with fades, the still parks mid-clip", async () => {
  const folder = wizardFolder("previews", { clips: ["screen_widescreen.webm", "startup_original.webm"] });
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    const standard = await frameOf(driver, "standard");
    assert.deepEqual(standard.frame, ["pillarbox"]);
    assert.ok(Math.abs(standard.ratio - 16 / 9) < 0.02, JSON.stringify(standard));
    assert.ok(Math.abs(standard.mediaShare - 0.75) < 0.01, JSON.stringify(standard));
    assert.deepEqual((await frameOf(driver, "widescreen")).frame, ["widescreen"]);

    const loop = await driver.executeAsync(SAMPLE_LOOP, ['.option-card[data-option-id="widescreen"] video', 15000]);
    assert.ok(loop.wrapped, `the clip never looped: ${JSON.stringify(loop).slice(0, 400)}`);
    assert.ok(Math.abs(loop.duration - 4) < 0.1, String(loop.duration));
    // Loose bounds: a busy machine draws fewer frames, and a fade may be caught only part-way.
    const opacities = loop.samples.map((sample) => sample.opacity);
    assert.ok(Math.min(...opacities) < 0.5, `never faded: ${Math.min(...opacities)}`);
    assert.equal(Math.max(...opacities), 1, "never fully shown");
    const fading = loop.samples.filter((sample) => sample.opacity > 0.02 && sample.opacity < 0.98);
    assert.ok(fading.length >= 2, `fades jump instead of running: ${fading.length} in-between frames`);

    // Widescreen chosen: later previews are 16:9; with 4:3 they are cropped to 4:3.
    await clickCard(driver, "widescreen");
    await clickNext(driver);
    await onStep(driver, wizard, "perspective");
    const wide = await frameOf(driver, "third_person");
    assert.deepEqual(wide.frame, ["widescreen"]);
    assert.ok(Math.abs(wide.ratio - 16 / 9) < 0.02, JSON.stringify(wide));
    await clickBack(driver);
    await onStep(driver, wizard, "aspect_ratio");
    await clickCard(driver, "standard");
    await clickNext(driver);
    await onStep(driver, wizard, "perspective");
    const cropped = await frameOf(driver, "third_person");
    assert.deepEqual(cropped.frame, ["crop"]);
    assert.ok(Math.abs(cropped.ratio - 4 / 3) < 0.02, JSON.stringify(cropped));

    await clickThrough(driver, wizard, [
      ["perspective", "first_person"],
      ["hud_layout", "original"],
    ]);
    await onStep(driver, wizard, "hud_scale");
    const hudPictures = await driver.execute(
      `return [...document.querySelectorAll("#options-grid img")].map((img) => decodeURIComponent(img.src).split("/").pop());`,
    );
    assert.deepEqual(hudPictures, ["hud_vanilla_original.jpg", "hud_vanilla_expanded.jpg"]);
    await clickNext(driver);

    await onStep(driver, wizard, "startup");
    const startup = wizard.steps.find((step) => step.id === "startup");
    const darken = startup.options.find((option) => option.id === "Original").preview_still_darken;
    const still = await driver.waitFor(`
      const video = document.querySelector(".option-card__video--still");
      if (!video || video.readyState < 2 || video.seeking || !(video.duration > 0)) return null;
      if (Math.abs(video.currentTime - video.duration / 2) > 0.1) return null;
      return { time: video.currentTime, duration: video.duration, paused: video.paused, filter: getComputedStyle(video).filter };`);
    assert.equal(still.paused, true);
    assert.equal(still.filter, `grayscale(1) brightness(${darken})`);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const later = await driver.execute(`return document.querySelector(".option-card__video--still").currentTime;`);
    assert.equal(later, still.time, "the still stays on its frame");
  });
});

const MANY_CHOICES = `[meta]
title = "Many choices"

[[steps]]
id = "colour"
question = "Pick a colour"
output = { file = "colour.json", path = "colour" }
${Array.from({ length: 7 }, (_, n) => `
[[steps.options]]
id = "c${n}"
label = "Colour ${n}"
image = "assets/cheats_off.jpg"
`).join("")}`;

test("the option grid: three and two columns at 1280 and 900 pixels wide", async () => {
  const folder = wizardFolder("layout");
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    const resize = async (width) => {
      await driver.setWindowRect({ width, height: 900 });
      await driver.waitFor(`return window.innerWidth === ${width};`);
    };
    const waitForColumns = (count) => driver.waitFor(`return ${COLUMN_COUNT} === ${count};`);
    await enterWizard(driver, wizard);
    assert.equal(await driver.execute("return window.innerWidth;"), 1280);
    for (const [stepId, optionId] of [
      ["aspect_ratio", "standard"],
      ["perspective", "first_person"],
      ["hud_layout", "modern"],
      ["hud_scale", "original"],
    ]) {
      await onStep(driver, wizard, stepId);
      if (stepId === "aspect_ratio") assert.equal(await gridColumns(driver), 2);
      await clickCard(driver, optionId);
      await clickNext(driver);
    }
    await onStep(driver, wizard, "startup");
    await waitForColumns(3);

    // Full screen ignores window sizes; a normal window follows them.
    await driver.execute("tunewright.window.setFullscreen(false); return null;");
    await resize(900);
    await waitForColumns(3);
    await screenshotStep(driver, "wizard-900-three-cards");

    // A wizard with seven cards, read again from disk on the next visit.
    fs.writeFileSync(path.join(folder, "quickforge/wizard.toml"), MANY_CHOICES);
    // Escape walks back step by step: startup is the fifth shown step.
    for (let n = 0; n < 5; n++) await driver.pressKey(Keys.escape);
    await waitForDialog(driver, "Leave without saving?");
    await clickDialogButton(driver, "Leave without saving");
    await shownScreen(driver, "screen-landing");
    await driver.click(await driver.find("#landing-mods-button"));
    await waitForDialog(driver, "Custom settings will be lost");
    await clickDialogButton(driver, "Continue");
    await driver.waitFor(`return document.getElementById("question-text").textContent === "Pick a colour";`);
    await waitForColumns(2);
    await screenshotStep(driver, "wizard-900-seven-cards");
    await resize(1280);
    await waitForColumns(3);
    await screenshotStep(driver, "wizard-1280-seven-cards");
  });
});

// Records every frame's clip time and opacity in the page, until the page goes; read with
// LOOP_RECORD, so that no single script call has to last three loops. The page's own frame
// callbacks may run before or after the recorder's, so the record is taken where a frame is
// final: a resize observer, told after every frame callback and before the paint, of a probe that
// changes size on every frame.
const RECORD_LOOPS = `
  const video = document.querySelector(arguments[0]);
  window.loopRecord = [];
  const probe = document.createElement("div");
  probe.style.position = "absolute";
  probe.style.height = "1px";
  document.body.appendChild(probe);
  new ResizeObserver(() => {
    window.loopRecord.push({ time: video.currentTime, opacity: Number(getComputedStyle(video).opacity) });
  }).observe(probe);
  let wide = false;
  const tick = () => {
    wide = !wide;
    probe.style.width = wide ? "2px" : "1px";
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  return true;`;
const LOOP_RECORD = "return window.loopRecord;";

// The places where the clip's time went back: the frames just before each restart.
const restartsIn = (samples) => samples.flatMap((sample, n) => (n > 0 && sample.time < samples[n - 1].time - 0.5 ? [n] : []));

test("a looping clip is black on the last frame drawn before each of three restarts", async () => {
  const folder = wizardFolder("loops", { clips: ["screen_widescreen.webm"] });
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    await driver.execute(RECORD_LOOPS, ['.option-card[data-option-id="widescreen"] video']);
    // Three loops of the 4-second clip, with room for a slow machine.
    const end = Date.now() + 40000;
    let samples = [];
    while (Date.now() < end) {
      samples = await driver.execute(LOOP_RECORD);
      if (restartsIn(samples).length >= 3) break;
      await delay(1000);
    }
    const restarts = restartsIn(samples);
    assert.ok(restarts.length >= 3, `${restarts.length} restarts in ${samples.length} frames`);
    for (const at of restarts.slice(0, 3)) {
      const before = samples[at - 1];
      assert.ok(before.opacity <= 0.02, `shown at ${before.opacity} at ${before.time} s, just before the restart`);
      // The fade-out ran over frames of its own, not a cut.
      const fadingOut = samples.slice(Math.max(0, at - 60), at).filter((sample) => sample.opacity > 0.02 && sample.opacity < 0.98);
      assert.ok(fadingOut.length >= 1, "a fade-out before the restart");
    }
  });
});

const clipPlays = (driver, selector) =>
  driver.execute(`const video = document.querySelector(${JSON.stringify(selector)}); return video !== null && !video.paused;`);
// A clip that has to start may first have to load, beside six others, on a busy machine; when it
// never does, the failure says which of the playback rule's conditions did not hold.
async function waitForClip(driver, selector, playing) {
  try {
    await driver.waitFor(
      `const video = document.querySelector(${JSON.stringify(selector)});
       return video !== null && video.paused === ${!playing};`,
      { timeout: 20000 },
    );
  } catch (error) {
    const state = await driver.execute(`const video = document.querySelector(${JSON.stringify(selector)});
      return video && { paused: video.paused, wanted: Tunewright.clipPlayback.isWanted(video),
        focused: document.hasFocus(), readyState: video.readyState, networkState: video.networkState,
        error: video.error && video.error.code, src: video.currentSrc };`);
    throw new Error(`${error.message}\nthe clip: ${JSON.stringify(state)}`);
  }
}

const SEVEN_CLIPS = MANY_CHOICES.replaceAll("assets/cheats_off.jpg", "assets/screen_widescreen.webm");

test("a clip plays only inside the window and while the window has the focus", async () => {
  const folder = wizardFolder("clip-focus", { clips: ["screen_widescreen.webm"] });
  const wizard = wizardOf(folder);
  const clip = '.option-card[data-option-id="widescreen"] video';
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    await waitForClip(driver, clip, true);

    // Another window in front takes the focus: the clip stops on its frame, and goes on once
    // the player is back.
    const other = spawn("xmessage", ["-name", "other-window", "-center", "another window"], { stdio: "ignore" });
    try {
      await driver.waitFor("return !document.hasFocus();");
      await waitForClip(driver, clip, false);
      const time = await driver.execute(`return document.querySelector(${JSON.stringify(clip)}).currentTime;`);
      await delay(500);
      assert.equal(await driver.execute(`return document.querySelector(${JSON.stringify(clip)}).currentTime;`), time);
    } finally {
      other.kill("SIGTERM");
    }
    await driver.click(await driver.find("#question-text"));
    await driver.waitFor("return document.hasFocus();");
    await waitForClip(driver, clip, true);

    // Seven clips in a short window: those scrolled out of the grid wait.
    fs.writeFileSync(path.join(folder, "quickforge/wizard.toml"), SEVEN_CLIPS);
    await driver.pressKey(Keys.escape);
    await shownScreen(driver, "screen-landing");
    await driver.click(await driver.find("#landing-mods-button"));
    await waitForDialog(driver, "Custom settings will be lost");
    await clickDialogButton(driver, "Continue");
    await driver.waitFor(`return document.getElementById("question-text").textContent === "Pick a colour";`);
    await driver.execute("tunewright.window.setFullscreen(false); return null;");
    await driver.setWindowRect({ width: 900, height: 640 });
    await driver.waitFor("return window.innerWidth === 900 && window.innerHeight === 640;");
    const first = '.option-card[data-option-id="c0"] video';
    const last = '.option-card[data-option-id="c6"] video';
    await waitForClip(driver, first, true);
    await waitForClip(driver, last, false);
    // Scrolled to again while waiting: the grid may still be laid out anew for the smaller window
    // (its columns and card sizes change a frame after the resize), which moves the card away
    // from where the scroll put it.
    await driver.waitFor(
      `const video = document.querySelector(${JSON.stringify(last)});
       video.scrollIntoView();
       return !video.paused;`,
      { timeout: 20000 },
    );
    await waitForClip(driver, last, true);
    await waitForClip(driver, first, false);
    const playing = await driver.execute(`return [...document.querySelectorAll("#options-grid video")].filter((video) => !video.paused).length;`);
    assert.ok(playing < 7, `${playing} of 7 clips play`);
    assert.equal(await clipPlays(driver, last), true);
  });
});

// ---------- Keyboard alone, and a gamepad ----------

const BEHIND_THE_DIALOG_INERT = `return ["screen-landing", "screen-error", "screen-controls", "screen-question"]
  .every((id) => document.getElementById(id).inert);`;

test("the settings warning with Tab, Escape and Enter only: the focus stays inside and comes back", async () => {
  const folder = wizardFolder("warning-keys");
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    // The first entry takes the focus by itself (the window manager may give the window its own
    // focus a moment after the landing is drawn).
    await waitForFocusOn(driver, "landing-mods-button");
    await driver.pressKey(Keys.enter);
    await waitForDialog(driver, "Custom settings will be lost");
    // Continue resets every mod's settings, so the focus starts on Cancel.
    assert.equal((await focusInfo(driver)).text, "Cancel");
    assert.equal(await driver.execute(BEHIND_THE_DIALOG_INERT), true);
    await saveScreenshot(driver, "keys-warning-dialog");

    // The demo's changed settings also bring "Show details", first in the row.
    for (const expected of ["Continue", "Show details", "Cancel", "Continue"]) {
      await driver.pressKey(Keys.tab);
      await waitForFocusOn(driver, expected);
    }
    await driver.pressKey(Keys.shift, Keys.tab);
    await waitForFocusOn(driver, "Cancel");
    assert.equal((await focusInfo(driver)).inDialog, true);

    await driver.pressKey(Keys.escape);
    await driver.waitFor(`return !document.body.classList.contains("screen-dialog");`);
    await waitForFocusOn(driver, "landing-mods-button");
    assert.equal(await driver.execute(`return document.getElementById("screen-landing").inert;`), false);

    await driver.pressKey(Keys.enter);
    await waitForDialog(driver, "Custom settings will be lost");
    await driver.pressKey(Keys.tab);
    await waitForFocusOn(driver, "Continue");
    await driver.pressKey(Keys.enter);
    await onStep(driver, wizard, "aspect_ratio");
    await waitForFocus(driver, 0);
  });
});

test("after a click on a card, the arrow keys move a focus ring the player can see", async () => {
  const folder = wizardFolder("focus-ring");
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await enterWizard(driver, wizard);
    await clickThrough(driver, wizard, [
      ["aspect_ratio", "widescreen"],
      ["perspective", "first_person"],
      ["hud_layout", "modern"],
      ["hud_scale", "expanded"],
    ]);
    await onStep(driver, wizard, "startup");
    await clickCard(driver, "Light");
    await waitForFocus(driver, 0);
    assert.match((await focusInfo(driver)).outline, /^none /, "no ring right after the click");

    await driver.pressKey(Keys.right);
    await waitForFocus(driver, 1);
    await driver.pressKey(Keys.right);
    await waitForFocus(driver, 2);
    assert.equal((await focusInfo(driver)).outline, "solid 5px rgb(33, 31, 27)");
    await screenshotStep(driver, "keys-focus-ring-card");

    // Three cards in one row at this width: Up and Down have nowhere to go.
    await driver.pressKey(Keys.up);
    await driver.pressKey(Keys.down);
    assert.equal((await screenInfo(driver)).focused, 2);
  });
});

test("the whole demo wizard with a gamepad alone: every step, Save, and the files on disk", async () => {
  const folder = wizardFolder("gamepad");
  const wizard = wizardOf(folder);
  await withApp(folder, async (driver) => {
    await connectGamepad(driver);
    await pressPad(driver, "a");
    await waitForDialog(driver, "Custom settings will be lost");
    await pressPad(driver, "right");
    await waitForFocusOn(driver, "Continue");
    await pressPad(driver, "a");

    // The shoulder and Start both go on; each step uses one of them.
    const ways = ["start", "rb"];
    for (const [index, [stepId, optionId]] of WIDESCREEN_THIRD_PERSON.entries()) {
      await onStep(driver, wizard, stepId);
      const { cards, focused } = await screenInfo(driver);
      const target = cards.indexOf(optionId);
      for (let at = focused; at !== target; at += target > at ? 1 : -1) {
        await pressPad(driver, target > at ? "right" : "left");
        await waitForFocus(driver, at + (target > at ? 1 : -1));
      }
      await pressPad(driver, "a");
      await waitForSelected(driver, optionId);
      if (index === 0) {
        assert.equal(
          await driver.execute(`return getComputedStyle(document.getElementById("gamepad-hints")).display;`),
          "flex",
          "the hint bar shows while the gamepad is in use",
        );
        await saveScreenshot(driver, "gamepad-wizard");
      }
      if (index < WIDESCREEN_THIRD_PERSON.length - 1) await pressPad(driver, ways[index % 2]);
    }

    // On the last step the shoulder and Start only reach the footer; Start presses Save once
    // the focus is on it, as the hint bar says.
    const untouched = filesUnder(folder);
    assert.match(await driver.execute(`return document.getElementById("gamepad-hints").textContent;`), /Start\s*Save/);
    await pressPad(driver, "rb");
    await waitForFocusOn(driver, "Review changes");
    await pressPad(driver, "start");
    await waitForFocusOn(driver, "Save");
    await pressPad(driver, "rb");
    assert.equal((await dialogInfo(driver)).open, false);
    assert.deepEqual(filesUnder(folder), untouched, "moving wrote nothing");
    await pressPad(driver, "start");

    await waitForDialog(driver, "Settings applied");
    assert.equal((await focusInfo(driver)).text, "Configure keys");
    assertSameOutputs(folder, referenceFolder("gamepad-expected", WIDESCREEN_THIRD_PERSON));

    await pressPad(driver, "left");
    await waitForFocusOn(driver, "Back to menu");
    await pressPad(driver, "a");
    await shownScreen(driver, "screen-landing");
    await waitForFocusOn(driver, "landing-mods-button");
  });
});
