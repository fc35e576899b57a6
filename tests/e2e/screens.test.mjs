// The screens at the window sizes players have, from the smallest window to a 2560 × 1440
// display, and the first frame the window shows.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { setTimeout as delay } from "node:timers/promises";

import { clickDialogButton, resizeWindow, root, saveScreenshot, scratchSpace, shots, shownScreen, waitForDialog, withApp } from "./helpers.mjs";
import { captureWindow, toPng, windowState } from "./x_window.mjs";

const gameFolder = scratchSpace();

// What sticks out sideways: the page scrolling sideways, a shown element past the window's
// edges, or a scrolling box with something to scroll sideways. And the boxes that scroll up and
// down by a pixel or two, which shows a scrollbar for nothing.
const LAYOUT_FAULTS = `
  const faults = [];
  const name = (el) => el.id ? "#" + el.id : el.className ? "." + String(el.className).split(" ")[0] : el.tagName;
  if (document.documentElement.scrollWidth > window.innerWidth) faults.push("the page scrolls sideways");
  for (const el of document.querySelectorAll("body *")) {
    const box = el.getBoundingClientRect();
    if (box.width === 0 || box.height === 0 || el.closest("[aria-hidden=true]")) continue;
    if (box.left < -0.5 || box.right > window.innerWidth + 0.5) faults.push(name(el) + " past the window's edge");
    const style = getComputedStyle(el);
    if (/auto|scroll/.test(style.overflowX) && el.scrollWidth > el.clientWidth) faults.push(name(el) + " scrolls sideways");
    const spill = el.scrollHeight - el.clientHeight;
    if (/auto|scroll/.test(style.overflowY) && spill > 0 && spill <= 2) faults.push(name(el) + " scrolls by " + spill + " px");
  }
  return faults;`;

// Names of the controls screen that take more than one line, or that are cut short: a name
// kept on one line ends in an ellipsis when its text is wider than its box (a badge may stand
// above the name); and the key caps and Reset buttons whose words are wider than they are.
const UNREADABLE_LABELS = `
  const labels = [...document.querySelectorAll(".action-row__text")]
    .filter((text) => text.getBoundingClientRect().height > 1.6 * parseFloat(getComputedStyle(text).lineHeight || "16") ||
      text.scrollWidth > text.clientWidth)
    .map((text) => text.textContent);
  const range = document.createRange();
  const cells = [...document.querySelectorAll(".action-row .keycap, .action-row .btn--small")]
    .filter((cell) => { range.selectNodeContents(cell); return range.getBoundingClientRect().width > cell.clientWidth + 0.5; })
    .map((cell) => cell.textContent);
  return [...labels, ...new Set(cells)];`;

async function sizeWindow(driver, [width, height]) {
  // The largest size is the whole display: full screen; the others a normal window.
  const whole = width === 2560;
  await driver.execute(`tunewright.window.setFullscreen(${whole}); return null;`);
  if (whole) {
    await driver.waitFor(`return window.innerWidth === ${width} && window.innerHeight === ${height};`);
  } else {
    await resizeWindow(driver, width, height);
  }
  await delay(300);
}

const SIZES = [
  [900, 640],
  [1280, 960],
  [1920, 1080],
  [2560, 1440],
];

test("landing, a wizard step and the controls at 900 × 640 up to 2560 × 1440: nothing sticks out, labels stay whole on one line", async () => {
  await withApp(gameFolder("sizes"), async (driver) => {
    await shownScreen(driver, "screen-landing");
    for (const size of SIZES) {
      const tag = size.join("x");
      await sizeWindow(driver, size);
      await shownScreen(driver, "screen-landing");
      await saveScreenshot(driver, `size-${tag}-landing`);
      assert.deepEqual(await driver.execute(LAYOUT_FAULTS), [], `landing at ${tag}`);

      await driver.click(await driver.find("#landing-mods-button"));
      await waitForDialog(driver, "Custom settings will be lost");
      await clickDialogButton(driver, "Continue");
      await shownScreen(driver, "screen-question");
      await driver.waitFor(`return [...document.querySelectorAll("#options-grid video, #options-grid img")].every((m) => m.tagName === "IMG" ? m.complete : m.readyState >= 2);`, { timeout: 10000 }).catch(() => {});
      await delay(300);
      await saveScreenshot(driver, `size-${tag}-wizard`);
      assert.deepEqual(await driver.execute(LAYOUT_FAULTS), [], `wizard at ${tag}`);
      if (size[1] >= 1080) {
        // On a large display the cards use the height, not only its top third.
        const share = await driver.execute(`const body = document.getElementById("options-grid").parentElement;
          return document.getElementById("options-grid").getBoundingClientRect().height / body.clientHeight;`);
        assert.ok(share > 0.6, `the cards fill ${Math.round(share * 100)}% of the height at ${tag}`);
      }
      await driver.click(await driver.find("#back-button"));
      await shownScreen(driver, "screen-landing");

      await driver.click(await driver.find("#landing-controls-button"));
      await shownScreen(driver, "screen-controls");
      await driver.waitFor(`return document.querySelectorAll(".action-row").length > 0;`);
      await saveScreenshot(driver, `size-${tag}-controls`);
      assert.deepEqual(await driver.execute(LAYOUT_FAULTS), [], `controls at ${tag}`);
      assert.deepEqual(await driver.execute(UNREADABLE_LABELS), [], `labels wrapped or cut short at ${tag}`);
      // Header, body and footer in one column: the title starts where the panels do.
      const edges = await driver.execute(`return [document.querySelector(".controls-screen__title").getBoundingClientRect().left,
        document.querySelector(".controls-layout").getBoundingClientRect().left];`);
      assert.ok(Math.abs(edges[0] - edges[1]) < 2, `title at ${edges[0]}, panels at ${edges[1]} (${tag})`);
      await driver.click(await driver.find("#controls-back-button"));
      await shownScreen(driver, "screen-landing");
    }
  });
});

const require = createRequire(import.meta.url);
const { WIZARD_STRINGS } = require(path.join(root, "dist/strings.js"));
const { PSEUDO_TAG, pseudoCatalogue, pseudoText } = require(path.join(root, "tests/page/pseudo_language.js"));

// Every text of the string table that reads as English words on its own.
function englishTexts(node, out = []) {
  if (typeof node === "string") {
    if (!/[{<]/.test(node) && /[a-z]{2}/i.test(node) && node !== "Gallowind") out.push(node.trim());
  } else {
    for (const value of Object.values(node)) englishTexts(value, out);
  }
  return out;
}

// The shown screen's texts that are still a text of the English table.
const ENGLISH_LEFT = `
  const english = new Set(${JSON.stringify(englishTexts(WIZARD_STRINGS))});
  const shown = document.querySelector(".screen[aria-hidden='false']:not(#screen-dialog)");
  const left = [];
  const walker = document.createTreeWalker(shown, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (english.has(node.textContent.trim())) left.push(node.textContent.trim());
  }
  return left;`;

test("in the tests' long made-up language at 900 × 640 and 1280 × 960: nothing sticks out, labels stay whole, no English is left", async () => {
  const catalogue = { ...pseudoCatalogue(WIZARD_STRINGS), pseudo: true };
  await withApp(gameFolder("pseudo"), async (driver) => {
    await shownScreen(driver, "screen-landing");
    await driver.execute(`WIZARD_CATALOGUES[${JSON.stringify(PSEUDO_TAG)}] = ${JSON.stringify(catalogue)};
      setLanguage(${JSON.stringify(PSEUDO_TAG)}); return null;`);
    for (const size of SIZES.slice(0, 2)) {
      const tag = `${size.join("x")} made-up language`;
      await sizeWindow(driver, size);
      await shownScreen(driver, "screen-landing");
      await saveScreenshot(driver, `pseudo-${size.join("x")}-landing`);
      assert.deepEqual(await driver.execute(LAYOUT_FAULTS), [], `landing at ${tag}`);
      assert.deepEqual(await driver.execute(ENGLISH_LEFT), [], `English on the landing at ${tag}`);

      await driver.click(await driver.find("#landing-mods-button"));
      await waitForDialog(driver, pseudoText(WIZARD_STRINGS.dialogs.settingsWillReset.title));
      await clickDialogButton(driver, pseudoText(WIZARD_STRINGS.common.continue));
      await shownScreen(driver, "screen-question");
      await delay(300);
      await saveScreenshot(driver, `pseudo-${size.join("x")}-wizard`);
      assert.deepEqual(await driver.execute(LAYOUT_FAULTS), [], `wizard at ${tag}`);
      assert.deepEqual(await driver.execute(ENGLISH_LEFT), [], `English on the wizard at ${tag}`);
      await driver.click(await driver.find("#back-button"));
      await shownScreen(driver, "screen-landing");

      await driver.click(await driver.find("#landing-controls-button"));
      await shownScreen(driver, "screen-controls");
      await driver.waitFor(`return document.querySelectorAll(".action-row").length > 0;`);
      await saveScreenshot(driver, `pseudo-${size.join("x")}-controls`);
      assert.deepEqual(await driver.execute(LAYOUT_FAULTS), [], `controls at ${tag}`);
      assert.deepEqual(await driver.execute(UNREADABLE_LABELS), [], `labels wrapped or cut short at ${tag}`);
      assert.deepEqual(await driver.execute(ENGLISH_LEFT), [], `English on the controls at ${tag}`);
      await driver.click(await driver.find("#controls-back-button"));
      await shownScreen(driver, "screen-landing");
    }
  });
});

// The window's first picture as the X server has it, taken as soon as the window is mapped.
async function firstFrame(timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const state = windowState();
    if (state && state.viewable) return captureWindow(state.id);
    await delay(2);
  }
  return null;
}

test("the first frame the window shows is the landing screen's black, not the toolkit's light grey", async () => {
  const watching = firstFrame();
  await withApp(gameFolder("first-frame"), async (driver) => {
    const picture = await watching;
    assert.ok(picture, "the window was never seen on screen");
    fs.writeFileSync(path.join(shots, "first-frame.png"), toPng(picture));
    const light = (rgb) => rgb.every((channel) => channel > 200);
    const corners = [
      [2, 2],
      [picture.width - 3, 2],
      [2, picture.height - 3],
      [picture.width - 3, picture.height - 3],
    ].map(([x, y]) => picture.rgb(x, y));
    assert.deepEqual(corners.filter(light), [], `light corners: ${JSON.stringify(corners)}`);
    await shownScreen(driver, "screen-landing");
  });
});
