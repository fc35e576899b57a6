// The window started outside a game folder, as the desktop's menu starts it: the folder chooser,
// the folders opened before, and a folder given as the desktop entry gives it ("Open With").
// The desktop's chooser goes through a portal that this display has not, so the test build
// answers it with the folder named in TUNEWRIGHT_TEST_CHOOSER_ANSWER; everything from the
// answer on (the check, the switch, the start again, the list kept) is the program's own.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { clickDialogButton, dialogInfo, scratchSpace, shownScreen, waitForDialog, withApp } from "./helpers.mjs";

const gameFolder = scratchSpace();

const shownErrorButtons = (driver) =>
  driver.execute(`return [...document.querySelectorAll("#screen-error button")]
                    .filter((button) => button.closest("[hidden]") === null).map((button) => button.textContent);`);

// The game folder the back end now finds, as the landing screen's start-up asked it.
const portableRoot = (driver) =>
  driver.executeAsync(`const done = arguments[arguments.length - 1];
    window.tunewright.invoke("bootstrap_runtime", {}).then((boot) => done(boot.portable_root), (failure) => done(failure));`);

// A working directory outside any game folder, and a configuration folder of the test's own.
const outside = (name) => ({
  home: gameFolder(`home-${name}`, { fromDemo: false }),
  config: gameFolder(`config-${name}`, { fromDemo: false }),
});

const recentFile = (config) => path.join(config, "tunewright/recent-folders.json");

// The window's refusal of a folder that holds no portable.txt, closed with Cancel.
async function dismissRefusal(driver, folder) {
  await waitForDialog(driver, "This folder cannot be opened");
  assert.equal(
    (await dialogInfo(driver)).body,
    `"${folder}" holds no "portable.txt", so it is not a game folder. Choose the folder the game is installed in, the one that holds "portable.txt".`,
  );
  await clickDialogButton(driver, "Cancel");
}

test("outside a game folder: the chooser's folder opens on its landing screen, and the next start offers it", async () => {
  const { home, config } = outside("chosen");
  const game = gameFolder("Spiel Ördner — 日本 $HOME it's");

  await withApp(
    home,
    async (driver) => {
      await shownScreen(driver, "screen-error", "error-choose");
      assert.deepEqual(await shownErrorButtons(driver), ["Choose the game folder…", "Exit"]);
      await driver.click(await driver.find("#error-choose-button"));
      await shownScreen(driver, "screen-landing");
      assert.equal(await portableRoot(driver), game);
    },
    { env: { XDG_CONFIG_HOME: config, TUNEWRIGHT_TEST_CHOOSER_ANSWER: game } },
  );
  assert.deepEqual(JSON.parse(fs.readFileSync(recentFile(config), "utf8")), { folders: [game] });

  // The next start, without a chooser answer: the folder is offered first and opens with a click.
  await withApp(
    home,
    async (driver) => {
      await shownScreen(driver, "screen-error", "error-recent");
      assert.deepEqual(await shownErrorButtons(driver), [game, "Choose the game folder…", "Exit"]);
      await driver.click(await driver.find(".error-folders__folder"));
      await shownScreen(driver, "screen-landing");
      assert.equal(await portableRoot(driver), game);
    },
    { env: { XDG_CONFIG_HOME: config } },
  );
});

test("a chosen folder that is no game folder is refused with the reason, and the screen stays", async () => {
  const { home, config } = outside("refused");
  const notGame = gameFolder("just a folder", { fromDemo: false });
  await withApp(
    home,
    async (driver) => {
      await shownScreen(driver, "screen-error");
      await driver.click(await driver.find("#error-choose-button"));
      await dismissRefusal(driver, notGame);
      await shownScreen(driver, "screen-error");
    },
    { env: { XDG_CONFIG_HOME: config, TUNEWRIGHT_TEST_CHOOSER_ANSWER: notGame } },
  );
  assert.equal(fs.existsSync(recentFile(config)), false);
});

test("a folder given to the program starts it there, as the chooser would; one that is no game folder is explained", async () => {
  const { home, config } = outside("given");
  const game = gameFolder("given game");
  await withApp(
    home,
    async (driver) => {
      await shownScreen(driver, "screen-landing", "given-folder");
      assert.equal(await portableRoot(driver), game);
    },
    { args: [game], env: { XDG_CONFIG_HOME: config } },
  );
  assert.deepEqual(JSON.parse(fs.readFileSync(recentFile(config), "utf8")), { folders: [game] });

  const elsewhere = gameFolder("not a game", { fromDemo: false });
  await withApp(
    home,
    async (driver) => {
      await shownScreen(driver, "screen-error");
      await dismissRefusal(driver, elsewhere);
      // The folders opened before are still offered.
      assert.deepEqual(await shownErrorButtons(driver), [game, "Choose the game folder…", "Exit"]);
    },
    { args: [elsewhere], env: { XDG_CONFIG_HOME: config } },
  );
});
