// What looping previews cost: the CPU time of the whole process tree (the program, its web and
// network processes, and the X server) over ten seconds on a wizard step with one clip and on
// one with four, with the window focused and with another window in front of it. A benchmark:
// it prints figures and asserts nothing. Run it through bench/preview_cpu.sh, which provides the
// virtual display, the window manager and the session bus.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as delay } from "node:timers/promises";

import { demo, testProgram, withApp } from "../tests/e2e/helpers.mjs";
import { captureWindow, toPng } from "../tests/e2e/x_window.mjs";

const SAMPLE_SECONDS = Number(process.env.BENCH_SECONDS ?? 10);
const SETTLE_MS = 3000;
// A folder to keep what the screen showed in each state (BENCH_SHOTS), or none.
const SHOTS = process.env.BENCH_SHOTS ?? null;

function keepScreen(name) {
  if (!SHOTS) return;
  fs.mkdirSync(SHOTS, { recursive: true });
  fs.writeFileSync(path.join(SHOTS, `${name}.png`), toPng(captureWindow("root")));
}
const TICKS = Number(spawnSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).stdout.trim() || 100);

// The demo's four clips on one step: the most a step of the demo could ask to play at once.
const FOUR_CLIPS = `[meta]
title = "Four clips"

[[steps]]
id = "clips"
question = "Four clips"
output = { file = "clips.json", path = "clip" }
${["screen_widescreen", "camera_first", "crosshair_dynamic", "cheats_on"]
  .map((name) => `
[[steps.options]]
id = "${name}"
label = "${name}"
image = "assets/${name}.webm"
`)
  .join("")}`;

function gameFolder(scratch, name, wizardToml) {
  const folder = path.join(scratch, name);
  fs.cpSync(demo, folder, { recursive: true });
  if (wizardToml) fs.writeFileSync(path.join(folder, "quickforge/wizard.toml"), wizardToml);
  return folder;
}

// ---------- The process tree ----------

function readStat(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    // The name is in parentheses and may hold blanks; the fields after it are plain.
    const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
    return { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) };
  } catch {
    return null;
  }
}

function commandLine(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0").filter(Boolean);
  } catch {
    return [];
  }
}

const allPids = () => fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name)).map(Number);

// The program started by the driver, its WebKit helper processes, and the X server of this
// display.
function processTree() {
  const pids = allPids();
  const program = pids.find((pid) => commandLine(pid)[0] === testProgram);
  if (program === undefined) throw new Error("the program is not running");
  const tree = { program: [program], WebKitWebProcess: [], WebKitNetworkProcess: [], Xvfb: [] };
  for (const pid of pids) {
    const name = path.basename(commandLine(pid)[0] ?? "");
    const stat = readStat(pid);
    if (stat && stat.ppid === program && name in tree) tree[name].push(pid);
  }
  const display = (process.env.DISPLAY ?? "").replace(/\.\d+$/, "");
  tree.Xvfb = pids.filter((pid) => {
    const args = commandLine(pid);
    return path.basename(args[0] ?? "") === "Xvfb" && args.includes(display);
  });
  return tree;
}

function ticksOf(tree) {
  const ticks = {};
  for (const [name, pids] of Object.entries(tree)) {
    ticks[name] = pids.reduce((sum, pid) => sum + (readStat(pid)?.ticks ?? 0), 0);
  }
  return ticks;
}

// Percent of one core per process over the sample, and the animation frames the page drew.
async function measure(driver) {
  const tree = processTree();
  await driver.execute(`window.benchFrames = 0;
    const count = () => { window.benchFrames += 1; requestAnimationFrame(count); };
    requestAnimationFrame(count);
    return true;`);
  const before = ticksOf(tree);
  const started = performance.now();
  await delay(SAMPLE_SECONDS * 1000);
  const after = ticksOf(tree);
  const seconds = (performance.now() - started) / 1000;
  const frames = await driver.execute("return window.benchFrames;");
  const percent = {};
  let total = 0;
  for (const name of Object.keys(tree)) {
    percent[name] = (100 * (after[name] - before[name])) / TICKS / seconds;
    total += percent[name];
  }
  return { percent, total, fps: frames / seconds };
}

// ---------- Driving the window ----------

async function enterWizard(driver, question) {
  await driver.waitFor(`return document.getElementById("screen-landing").getAttribute("aria-hidden") === "false";`);
  await driver.click(await driver.find("#landing-mods-button"));
  await driver.waitFor(`return document.body.classList.contains("screen-dialog");`);
  await driver.click(await driver.find("#dialog-actions > button.btn--primary"));
  await driver.waitFor(`return document.getElementById("question-text").textContent === ${JSON.stringify(question)};`);
  // Every clip of the step has a frame to show.
  await driver.waitFor(
    `return [...document.querySelectorAll("#options-grid video")].every((video) => video.readyState >= 2);`,
    { timeout: 15000 },
  );
}

const clipStates = (driver) =>
  driver.execute(`return [...document.querySelectorAll("#options-grid video:not(.option-card__video--still)")]
                    .map((video) => (video.paused ? "paused" : "playing"));`);

// Another window takes the focus: the program's window stays on screen but is no longer active.
async function withOtherWindowFocused(driver, fn) {
  const other = spawn("xmessage", ["-name", "bench-other", "-center", "another window"], { stdio: "ignore" });
  try {
    await driver.waitFor("return !document.hasFocus();", { timeout: 10000 });
    return await fn();
  } finally {
    other.kill("SIGTERM");
  }
}

const SCENARIOS = [
  { name: "one clip (demo step 'What shape is your screen?')", question: "What shape is your screen?", wizard: null },
  { name: "four clips (the demo's four clips on one step)", question: "Four clips", wizard: FOUR_CLIPS },
];

function row(label, result, clips) {
  const parts = Object.entries(result.percent).map(([name, value]) => `${name} ${value.toFixed(1)}%`);
  return `  ${label.padEnd(12)} total ${result.total.toFixed(1).padStart(5)}% of one core  (${parts.join(", ")});` +
    ` ${result.fps.toFixed(1)} frames/s; clips: ${clips.join(" ")}`;
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tunewright-bench-"));
  try {
    console.log(`CPU of the process tree over ${SAMPLE_SECONDS} s (100% = one core); ${os.cpus().length} cores`);
    for (const [index, scenario] of SCENARIOS.entries()) {
      const folder = gameFolder(scratch, `case-${index}`, scenario.wizard);
      await withApp(folder, async (driver) => {
        await enterWizard(driver, scenario.question);
        const size = await driver.execute("return [window.innerWidth, window.innerHeight];");
        console.log(`${scenario.name}, window ${size.join("x")}`);
        await delay(SETTLE_MS);
        console.log(row("focused", await measure(driver), await clipStates(driver)));
        keepScreen(`case-${index}-focused`);
        await withOtherWindowFocused(driver, async () => {
          await delay(SETTLE_MS);
          console.log(row("unfocused", await measure(driver), await clipStates(driver)));
          keepScreen(`case-${index}-unfocused`);
        });
      });
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

await main();
