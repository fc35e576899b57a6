// The real program, driven end to end through WebKitWebDriver under Xvfb.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { setTimeout as delay } from "node:timers/promises";

import {
  clickDialogButton,
  focusInfo,
  here,
  program,
  resizeWindow,
  scratchSpace,
  shownScreen,
  waitForDialog,
  waitForFocusOn,
  waitForWindowTitle,
  windowTitles,
  withApp,
} from "./helpers.mjs";
import { Keys } from "./webdriver.mjs";

const gameFolder = scratchSpace();

test("the landing screen on the demo folder, and Exit ends the program with status 0", async () => {
  await withApp(gameFolder("landing"), async (driver) => {
    await shownScreen(driver, "screen-landing", "landing");
    const version = await driver.text(await driver.find("#landing-version"));
    assert.equal(version, "v0.1.0");
    const note = await driver.text(await driver.find("#landing-version-note"));
    assert.equal(
      note,
      "QF Inventory is a different version than this setup tool. Options it doesn't recognize are left as they are.",
    );
    // The native window carries the product's name once the page has set it.
    assert.ok(await waitForWindowTitle("Gallowind"), windowTitles());

    // The window goes away during the click, so the driver may report the click as failed.
    await driver.click(await driver.find("#landing-exit-button")).catch(() => {});
    assert.equal(await driver.exitStatus(), "0");
  });
});

const errorButtons = (driver) =>
  driver.execute(`return [...document.querySelectorAll("#screen-error button")]
                    .filter((button) => !button.hidden).map((button) => button.textContent);`);

test("without portable.txt the error screen shows the exact line, and its Exit ends the program with status 0", async () => {
  // A configuration folder of the test's own: no game folders opened before.
  const config = gameFolder("no-marker-config", { fromDemo: false });
  await withApp(
    gameFolder("no-marker", { fromDemo: false }),
    async (driver) => {
      await driver.waitFor(`return !document.getElementById("error-choose-button").hidden;`);
      await shownScreen(driver, "screen-error", "error");
      const lines = await driver.execute(
        `return [...document.querySelectorAll("#error-list li")].map((li) => li.textContent);`,
      );
      assert.deepEqual(lines, ['Could not find "portable.txt" in the folder containing this program.']);
      // Nothing to go back to after a failed start-up: the way to a game folder, with the focus,
      // and Exit; Escape stays.
      assert.deepEqual(await errorButtons(driver), ["Choose the game folder…", "Exit"]);
      assert.equal((await focusInfo(driver)).id, "error-choose-button");
      await driver.pressKey(Keys.escape);
      await shownScreen(driver, "screen-error");

      // The window goes away during the click, so the driver may report it as failed.
      await driver.click(await driver.find("#error-exit-button")).catch(() => {});
      assert.equal(await driver.exitStatus(), "0");
    },
    { env: { XDG_CONFIG_HOME: config } },
  );
});

test("after a broken wizard.toml the error screen's Back to menu, and Escape, reach the landing screen", async () => {
  const folder = gameFolder("broken-wizard");
  fs.writeFileSync(path.join(folder, "quickforge/wizard.toml"), "[meta\ntitle = ");
  await withApp(folder, async (driver) => {
    const failWizard = async () => {
      await shownScreen(driver, "screen-landing");
      await driver.click(await driver.find("#landing-mods-button"));
      await waitForDialog(driver, "Custom settings will be lost");
      await clickDialogButton(driver, "Continue");
      await shownScreen(driver, "screen-error");
    };
    await failWizard();
    assert.deepEqual(await errorButtons(driver), ["Back to menu", "Exit"]);
    await waitForFocusOn(driver, "error-menu-button");
    await shownScreen(driver, "screen-error", "error-back-to-menu");
    await driver.click(await driver.find("#error-menu-button"));
    await shownScreen(driver, "screen-landing");
    await waitForFocusOn(driver, "landing-mods-button");

    await failWizard();
    await driver.pressKey(Keys.escape);
    await shownScreen(driver, "screen-landing");
    assert.ok(await waitForWindowTitle("Gallowind"), windowTitles());
  });
});

test("media in the wizard's folder loads through the local-file address, and video seeks", async () => {
  const folder = gameFolder("media");
  const media = path.join(folder, "quickforge", "media dir #1 (100%)");
  fs.mkdirSync(media);
  fs.copyFileSync(path.join(here, "fixtures/clip.webm"), path.join(media, "clip 100%.webm"));
  fs.copyFileSync(path.join(here, "fixtures/picture.png"), path.join(media, "picture?.png"));
  await withApp(folder, async (driver) => {
    const picture = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const img = new Image();
       img.onload = () => done({ ok: true, width: img.naturalWidth });
       img.onerror = () => done({ ok: false });
       img.src = tunewright.localFileUrl(arguments[0]);`,
      [path.join(media, "picture?.png")],
    );
    assert.deepEqual(picture, { ok: true, width: 64 });

    const missing = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const img = new Image();
       img.onload = () => done("loaded");
       img.onerror = () => done("not found");
       img.src = tunewright.localFileUrl(arguments[0]);`,
      [path.join(media, "nothing.png")],
    );
    assert.equal(missing, "not found");

    const video = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const video = document.createElement("video");
       video.muted = true;
       video.loop = true;
       video.onerror = () => done({ error: video.error && video.error.code });
       video.addEventListener("timeupdate", function played() {
         if (video.currentTime < 0.3) return;
         video.removeEventListener("timeupdate", played);
         const played_to = video.currentTime;
         video.pause();
         video.addEventListener("seeked", () =>
           done({ played_to, duration: video.duration, at: video.currentTime }), { once: true });
         video.currentTime = video.duration / 2;
       });
       video.src = tunewright.localFileUrl(arguments[0]);
       document.body.appendChild(video);
       video.play().catch((e) => done({ error: String(e) }));`,
      [path.join(media, "clip 100%.webm")],
    );
    assert.equal(video.error, undefined, JSON.stringify(video));
    assert.ok(video.played_to >= 0.3, JSON.stringify(video));
    assert.ok(Math.abs(video.duration - 4) < 0.1, JSON.stringify(video));
    assert.ok(Math.abs(video.at - video.duration / 2) < 0.1, JSON.stringify(video));
  });
});

test("the page cannot leave its own files, and the bridge admits only its operations", async () => {
  await withApp(gameFolder("locked"), async (driver) => {
    const start = await driver.execute("return location.href;");
    assert.equal(start, "tunewright://app/index.html");
    await driver.execute(`location.href = "https://example.com/"; return true;`);
    await driver.execute(`window.open("https://example.com/"); return true;`);
    await delay(1000);
    assert.equal(await driver.execute("return location.href;"), start);

    const call = (script) =>
      driver.executeAsync(
        `const done = arguments[arguments.length - 1];
         (${script})().then((value) => done({ value }), (error) => done({ error }));`,
      );
    // Straight to the channel, without the key only the page's bridge object holds.
    assert.deepEqual(
      await call(`() => window.webkit.messageHandlers.tunewright
                    .postMessage(JSON.stringify({ op: "window.close" }))
                    .then((text) => { const r = JSON.parse(text); if (!r.ok) throw r.error; })`),
      { error: "the request did not come from the program's page" },
    );
    assert.deepEqual(await call(`() => tunewright.invoke("Load_wizard")`), {
      error: "command Load_wizard not found",
    });
    assert.deepEqual(await call(`() => tunewright.invoke("apply_outputs", { ops: [] })`), {
      error:
        "invalid args `outputRoot` for command `apply_outputs`: command apply_outputs missing required key outputRoot",
    });
    assert.deepEqual(await call(`() => tunewright.joinPath("/games/q", "media/a b.png")`), {
      value: "/games/q/media/a b.png",
    });
    // Replies keep the key order of the records.
    const bootstrap = await call(`() => tunewright.invoke("bootstrap_runtime")`);
    assert.deepEqual(Object.keys(bootstrap.value), ["portable_root", "mod_config_drift", "version_note"]);
  });
});

// What one injected script could do with the page, tried in the real window: nothing of it may
// run, load or write outside what the page needs.
test("a script that took the page over can run nothing, frame nothing, load no other file and save nowhere else", async () => {
  const folder = gameFolder("confined");
  const project = path.join(folder, "quickforge");
  fs.copyFileSync(path.join(here, "fixtures/picture.png"), path.join(project, "inside.png"));
  fs.copyFileSync(path.join(here, "fixtures/picture.png"), path.join(folder, "outside.png"));
  fs.writeFileSync(path.join(project, "evil.js"), "window.fromFile = true;");
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    const load = (file) =>
      driver.executeAsync(
        `const done = arguments[arguments.length - 1];
         const img = new Image();
         img.onload = () => done("loaded");
         img.onerror = () => done("blocked");
         img.src = tunewright.localFileUrl(arguments[0]);`,
        [file],
      );
    assert.equal(await load(path.join(project, "inside.png")), "loaded");
    assert.equal(await load(path.join(folder, "outside.png")), "blocked");
    assert.equal(await load("/etc/hostname"), "blocked");

    const ran = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const inline = document.createElement("script");
       inline.textContent = "window.inlineRan = true;";
       document.head.append(inline);
       const fromFile = document.createElement("script");
       fromFile.src = tunewright.localFileUrl(arguments[0]);
       fromFile.onload = fromFile.onerror = () =>
         setTimeout(() => done({ inline: window.inlineRan === true, file: window.fromFile === true }), 200);
       document.head.append(fromFile);`,
      [path.join(project, "evil.js")],
    );
    assert.deepEqual(ran, { inline: false, file: false });

    // A frame of the program's own page stays empty, and whatever a frame posts to the channel
    // goes unanswered without the key.
    const framed = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       const frame = document.createElement("iframe");
       frame.src = "tunewright://app/index.html";
       document.body.append(frame);
       setTimeout(async () => {
         let title = null;
         try { title = frame.contentDocument && frame.contentDocument.title; } catch (e) { title = "cross-origin"; }
         const channel = frame.contentWindow && frame.contentWindow.webkit &&
           frame.contentWindow.webkit.messageHandlers && frame.contentWindow.webkit.messageHandlers.tunewright;
         let reply = "no channel";
         if (channel) reply = JSON.parse(await channel.postMessage(JSON.stringify({ op: "window.close" }))).error;
         done({ title, reply });
       }, 1000);`,
    );
    assert.notEqual(framed.title, "Gallowind", JSON.stringify(framed));
    assert.ok(["no channel", "the request did not come from the program's page"].includes(framed.reply), JSON.stringify(framed));

    const elsewhere = path.join(path.dirname(folder), "elsewhere");
    const saved = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       tunewright.invoke("apply_outputs", { outputRoot: arguments[0], ops: [{ file: "x.json", path: "k", value: "v" }] })
         .then(() => done("saved"), (error) => done(error));`,
      [elsewhere],
    );
    assert.equal(
      saved,
      `apply_outputs may only write into the game folder or the wizard's folder, not ${JSON.stringify(elsewhere)}`,
    );
    assert.equal(fs.existsSync(elsewhere), false);
  });
});

// The window's Save goes through the same confinement as the command-line companion: a folder
// of the game folder that is a link to somewhere else is refused before anything is written.
test("a save from the window never writes through a linked folder", async () => {
  const folder = gameFolder("linked");
  const outside = path.join(path.dirname(folder), "linked-outside");
  fs.renameSync(path.join(folder, "mod_config"), outside);
  fs.symlinkSync(outside, path.join(folder, "mod_config"));
  const snapshot = () => Object.fromEntries(fs.readdirSync(outside).map((name) => [name, fs.readFileSync(path.join(outside, name), "utf8")]));
  const before = snapshot();
  await withApp(folder, async (driver) => {
    await shownScreen(driver, "screen-landing");
    const saved = await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       tunewright.invoke("bootstrap_runtime")
         .then((boot) => tunewright.invoke("apply_outputs", { outputRoot: boot.portable_root, ops: [] }))
         .then(() => done("saved"), (error) => done(error));`,
    );
    assert.equal(
      saved,
      `${path.join(folder, "mod_config")}: is a symbolic link; Tunewright does not write through links (put the folder itself in its place)`,
    );
  });
  assert.deepEqual(snapshot(), before);
});

test("outside full screen the window cannot be made smaller than 900 × 640", async () => {
  await withApp(gameFolder("window"), async (driver) => {
    await shownScreen(driver, "screen-landing");
    const size = () => driver.execute("return [window.innerWidth, window.innerHeight];");
    await driver.execute("tunewright.window.setFullscreen(false); return null;");
    await resizeWindow(driver, 1100, 800);
    await driver.setWindowRect({ width: 500, height: 400 });
    await driver.waitFor("return window.innerWidth < 1100;");
    await delay(500);
    assert.deepEqual(await size(), [900, 640]);
  });
});

test("without a display the program exits with 101 and says why", () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const run = spawnSync(program, [], { env, encoding: "utf8", timeout: 30000 });
  assert.equal(run.status, 101);
  assert.match(run.stderr, /^error while running tunewright application: failed to initialize GTK: cannot open the display$/m);
});

test("--version and --help answer without a display, on standard output, with status 0", () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const version = JSON.parse(fs.readFileSync(path.join(here, "../../package.json"), "utf8")).version;
  const cases = [
    [["--version"], `tunewright ${version}\n`],
    [["--help"], "Usage: tunewright [GAME_FOLDER | --help | --version]\n"],
    // Either one among other arguments still answers, --help before --version.
    [["--version", "--help"], "Usage: tunewright [GAME_FOLDER | --help | --version]\n"],
    [["/some/folder", "--version"], `tunewright ${version}\n`],
  ];
  for (const [args, stdout] of cases) {
    const run = spawnSync(program, args, { env, encoding: "utf8", timeout: 30000 });
    assert.deepEqual([run.status, run.stdout, run.stderr], [0, stdout, ""], args.join(" "));
  }
});
