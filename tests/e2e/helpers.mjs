// What the end-to-end test files share: scratch game folders, starting the test build through
// WebKitWebDriver, and waiting for a screen.
import { before, after } from "node:test";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as delay } from "node:timers/promises";

import { Driver } from "./webdriver.mjs";

export const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const build = path.resolve(process.env.TUNEWRIGHT_BUILD_DIR ?? path.join(root, "build"));
export const program = path.join(build, "tunewright");
export const testProgram = path.join(build, "tunewright-webdriver");
export const cli = path.join(build, "tunewright-cli");

// Runs one back-end command through the command-line companion in `folder`.
export function runCli(folder, command, args = {}) {
  const run = spawnSync(cli, [command, JSON.stringify(args)], { cwd: folder, encoding: "utf8" });
  return { status: run.status, value: run.stdout ? JSON.parse(run.stdout) : undefined };
}
export const shots = path.join(build, "screenshots");
export const demo = path.join(root, "examples/demo-game");

// A scratch folder for the calling test file, made before its tests and removed after them.
// Returns the function that makes game folders in it: a copy of the demo, or an empty folder.
export function scratchSpace() {
  let scratchRoot;
  before(() => {
    scratchRoot = fs.mkdtempSync(path.join(os.tmpdir(), "tunewright-e2e-"));
    fs.mkdirSync(shots, { recursive: true });
  });
  // Retried: a program that is still ending may write its last files while the folder goes.
  after(() => fs.rmSync(scratchRoot, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }));
  return function gameFolder(name, { fromDemo = true } = {}) {
    const folder = path.join(scratchRoot, name);
    if (fromDemo) fs.cpSync(demo, folder, { recursive: true });
    else fs.mkdirSync(folder, { recursive: true });
    return folder;
  };
}

const shellQuoted = (text) => `'${String(text).replaceAll("'", `'\\''`)}'`;

// Starts the test build in `folder` through the driver, with `args` and the environment
// variables `env` besides the test's own. The program is started through a small script that
// records its exit status, so a test can check how it ended.
async function launch(folder, { args = [], env = {} } = {}) {
  // A missing program would leave the driver waiting for a browser that never comes.
  fs.accessSync(testProgram, fs.constants.X_OK);
  const status = path.join(folder, ".exit-status");
  // A status left by an earlier start in the same folder would be taken for this one's.
  fs.rmSync(status, { force: true });
  const wrapper = path.join(folder, ".launch.sh");
  const assignments = Object.entries(env).map(([name, value]) => `${name}=${shellQuoted(value)} `).join("");
  fs.writeFileSync(wrapper, `#!/bin/sh\n${assignments}"${testProgram}" "$@"\necho $? > "${status}"\n`, {
    mode: 0o755,
  });
  const driver = await Driver.start(folder);
  await driver.newSession(wrapper, args);
  driver.exitStatus = async (timeout = 10000) => {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      // The script makes the file before it writes the status into it.
      const written = fs.existsSync(status) ? fs.readFileSync(status, "utf8").trim() : "";
      if (written !== "") return written;
      await delay(100);
    }
    return null;
  };
  return driver;
}

async function finish(driver) {
  await driver.deleteSession();
  driver.stop();
  // The launch script writes the exit status into the game folder once the program has ended;
  // waiting for it keeps that last write from racing the scratch folder's removal.
  await driver.exitStatus(20000);
}

// Starts the test build in `folder` (with `options.args` and `options.env`, as launch takes
// them), runs `fn` with its driver and ends the session whatever `fn` did.
export async function withApp(folder, fn, options = {}) {
  const driver = await launch(folder, options);
  try {
    return await fn(driver);
  } finally {
    await finish(driver);
  }
}

// The native windows' titles as the window manager sees them.
export function windowTitles() {
  const tree = spawnSync("xwininfo", ["-root", "-tree"], { encoding: "utf8" }).stdout ?? "";
  return tree;
}

export async function waitForWindowTitle(title, timeout = 5000) {
  const end = Date.now() + timeout;
  const quoted = `"${title}"`;
  while (!windowTitles().includes(quoted) && Date.now() < end) await delay(100);
  return windowTitles().includes(quoted);
}

export async function saveScreenshot(driver, shot) {
  // Two animation frames: whatever the last command changed has been painted.
  await driver.executeAsync(
    "const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done(null)));",
  );
  fs.writeFileSync(path.join(shots, `${shot}.png`), await driver.screenshot());
}

// Waits until the screen with this id is the one shown, then saves a screenshot of it.
// Gives the window this size. Leaving full screen is asynchronous: a size asked for before the
// window manager has restored the window can be replaced by the one from before, so it is asked
// again until it holds.
export async function resizeWindow(driver, width, height) {
  for (let attempt = 0; ; attempt++) {
    await driver.setWindowRect({ width, height });
    try {
      return await driver.waitFor(`return window.innerWidth === ${width} && window.innerHeight === ${height};`, { timeout: 1000 });
    } catch {
      if (attempt === 19) throw new Error(`the window never took the size ${width} × ${height}`);
    }
  }
}

// The markup shows the landing screen from the start, while the window is still hidden and
// start-up still running; so the landing counts as shown only once the window is.
export async function shownScreen(driver, id, shot) {
  await driver.waitFor(
    `const s = document.getElementById(${JSON.stringify(id)});
     return s && s.getAttribute("aria-hidden") === "false" && getComputedStyle(s).display !== "none" &&
       (s.id !== "screen-landing" || document.visibilityState === "visible");`,
  );
  if (shot === undefined) return;
  // Let fonts and the picture settle before the picture is taken.
  await delay(500);
  await saveScreenshot(driver, shot);
}

// ---------- The shared dialog ----------

export async function dialogInfo(driver) {
  return driver.execute(`
    return {
      open: document.body.classList.contains("screen-dialog"),
      title: document.getElementById("dialog-title").textContent,
      body: document.getElementById("dialog-body").textContent,
      buttons: [...document.querySelectorAll("#dialog-actions > button")].map((button) => button.textContent),
    };`);
}

export const waitForNoDialog = (driver) => driver.waitFor(`return !document.body.classList.contains("screen-dialog");`);

export const waitForDialog = (driver, title) =>
  driver.waitFor(`return document.body.classList.contains("screen-dialog") &&
                  document.getElementById("dialog-title").textContent === ${JSON.stringify(title)};`);

export async function clickDialogButton(driver, label) {
  const { buttons } = await dialogInfo(driver);
  const index = buttons.indexOf(label);
  if (index < 0) throw new Error(`no dialog button ${label} in ${buttons}`);
  await driver.click(await driver.find(`#dialog-actions > button:nth-child(${index + 1})`));
}

// ---------- The keyboard's focus ----------

// What has the focus: its id, or else its text, and the outline drawn round it.
export async function focusInfo(driver) {
  return driver.execute(`
    const focused = document.activeElement;
    const style = getComputedStyle(focused);
    return {
      id: focused.id,
      text: focused.textContent,
      inDialog: document.getElementById("screen-dialog").contains(focused),
      outline: [style.outlineStyle, style.outlineWidth, style.outlineColor].join(" "),
    };`);
}

export const waitForFocusOn = (driver, text) =>
  driver.waitFor(`return document.activeElement.id === ${JSON.stringify(text)} ||
                  document.activeElement.textContent === ${JSON.stringify(text)};`);

// ---------- A gamepad ----------

// The window's Gamepad API cannot be fed under Xvfb: there is no /dev/uinput on the machines
// that run these tests, so no real or virtual pad can be plugged in. A stand-in for
// navigator.getGamepads() gives the page one pad in the standard layout instead, and the test
// announces it with the event a real pad would bring. Everything from there on (polling, the
// mapping, the page's navigation) is the program's own.
// Waits for the landing screen, connects the stand-in, and waits until the page reads it, which
// it does only while the window has the focus: the window manager may give it a moment after the
// window appears.
export async function connectGamepad(driver) {
  await shownScreen(driver, "screen-landing");
  await driver.execute(`
    const pad = {
      index: 0, id: "stand-in", connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.standInPad = pad;
    window.standInReads = 0;
    Object.defineProperty(navigator, "getGamepads", {
      configurable: true,
      value: () => {
        window.standInReads += 1;
        return [pad, null, null, null];
      },
    });
    window.dispatchEvent(new Event("gamepadconnected"));
    return true;`);
  // The page reads the pad once a frame while it looks at it, and otherwise only when a pad or
  // the focus comes or goes: reads that go on across two frames mean it is looking.
  const looking = `
    const done = arguments[arguments.length - 1];
    const before = window.standInReads;
    requestAnimationFrame(() => requestAnimationFrame(() => done(document.hasFocus() && window.standInReads > before)));`;
  const end = Date.now() + 10000;
  while (!(await driver.executeAsync(looking))) {
    if (Date.now() > end) throw new Error("the page never started reading the stand-in pad");
    await delay(100);
  }
}

const PAD_BUTTONS = Object.freeze({ a: 0, b: 1, lb: 4, rb: 5, start: 9, up: 12, down: 13, left: 14, right: 15 });

// Holds a button of the stand-in pad down for two frames and lets it go for two more, long
// enough for the page's look once a frame to see both.
export async function pressPad(driver, button) {
  const index = PAD_BUTTONS[button];
  if (index === undefined) throw new Error(`no pad button ${button}`);
  await driver.executeAsync(
    `const [index] = arguments;
     const done = arguments[arguments.length - 1];
     const pad = window.standInPad;
     const frames = (count, then) => (count === 0 ? then() : requestAnimationFrame(() => frames(count - 1, then)));
     pad.buttons[index] = { pressed: true, touched: true, value: 1 };
     frames(2, () => {
       pad.buttons[index] = { pressed: false, touched: false, value: 0 };
       frames(2, () => done(null));
     });`,
    [index],
  );
}

// ---------- The accessibility checker ----------

// axe-core, as the page tests' own tools install it; a script the driver runs is not held to the
// page's content security policy, so it is run inside the real window.
const axeSource = () => fs.readFileSync(path.join(root, "node_modules/axe-core/axe.min.js"), "utf8");

// What axe-core finds on whatever the window shows (a screen with its dialog, if one is open):
// each rule broken, with its impact and the first few elements that break it. Written beside the
// screenshots as axe-<shot>.json.
export async function axeViolations(driver, shot) {
  const loaded = await driver.execute(`return typeof window.axe === "object";`);
  if (!loaded) await driver.execute(`${axeSource()}\nreturn null;`);
  const result = await driver.executeAsync(`
    const done = arguments[arguments.length - 1];
    window.axe
      .run(document, { resultTypes: ["violations"] })
      .then((found) => done(found.violations.map((rule) => ({
        id: rule.id,
        impact: rule.impact,
        count: rule.nodes.length,
        nodes: rule.nodes.slice(0, 4).map((node) => node.target.join(" ") + ": " + node.failureSummary.split("\\n").slice(0, 2).join(" ")),
      }))))
      .catch((error) => done({ error: String(error) }));`);
  if (result && result.error) throw new Error(`axe-core failed: ${result.error}`);
  fs.writeFileSync(path.join(shots, `axe-${shot}.json`), JSON.stringify(result, null, 2));
  return result;
}
