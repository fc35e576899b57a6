"use strict";

// The error screen after a start outside a game folder: the folders opened before, the chooser,
// a refused folder, and the fresh start in the folder given.
const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { callNames, deferred, loadPage, settle } = require("./page_harness");

const PORTABLE_MISSING = 'Could not find "portable.txt" in the folder containing this program.';
const NOT_A_GAME =
  '"/home/p" holds no "portable.txt", so it is not a game folder. Choose the folder the game is installed in, the one that holds "portable.txt".';

// A start outside a game folder, with the shell's answers for the game folder's operations.
function startOutside(gameFolder) {
  return loadPage({
    commands: { bootstrap_runtime: () => Promise.reject({ errors: [PORTABLE_MISSING] }) },
    gameFolder,
  });
}

// The error screen's buttons the player can see, in order, and the one with the focus.
function shownButtons(document) {
  const buttons = [...document.querySelectorAll("#screen-error button")].filter((button) => button.closest("[hidden]") === null);
  return { labels: buttons.map((button) => button.textContent), focused: document.activeElement.textContent };
}

const dialog = (document) => ({
  open: document.body.classList.contains("screen-dialog"),
  title: document.getElementById("dialog-title").textContent,
  body: document.getElementById("dialog-body").textContent,
  buttons: [...document.querySelectorAll("#dialog-actions > button")].map((button) => button.textContent),
});

describe("the error screen after a start outside a game folder", () => {
  const offers = [
    [
      "no folders opened before: the chooser alone, with the focus",
      { canChoose: true, recent: [] },
      { labels: ["Choose the game folder…", "Exit"], focused: "Choose the game folder…" },
      { folders: false, lead: false },
    ],
    [
      "folders opened before come first, the newest with the focus",
      { canChoose: true, recent: ["/games/B <b>", "/games/A"] },
      { labels: ["/games/B <b>", "/games/A", "Choose the game folder…", "Exit"], focused: "/games/B <b>" },
      { folders: true, lead: true },
    ],
    [
      "a window that has its game folder offers nothing",
      { canChoose: false, recent: [] },
      { labels: ["Exit"], focused: "Exit" },
      { folders: false, lead: false, hidden: true },
    ],
    ["a shell that cannot say offers nothing", null, { labels: ["Exit"], focused: "Exit" }, { hidden: true }],
    ["an answer of another shape offers nothing", "yes", { labels: ["Exit"], focused: "Exit" }, { hidden: true }],
  ];
  for (const [name, options, buttons, shown] of offers) {
    test(name, async () => {
      const { document, bridge } = await startOutside({ options: () => options });
      assert.deepEqual(shownButtons(document), buttons);
      assert.equal(document.getElementById("error-folders").hidden, shown.hidden === true, "the hint");
      // The start-up advice says the same as the folders' hint, which replaces it where shown.
      assert.equal(document.getElementById("error-advice").hidden, shown.hidden !== true);
      if (shown.hidden !== true) {
        assert.equal(document.getElementById("error-recent-lead").hidden, !shown.lead);
        assert.equal(
          document.querySelector(".error-folders__hint").textContent,
          "Tunewright sets up the game in its folder, the one that holds “portable.txt”. Choose that folder, or start Tunewright from inside it.",
        );
      }
      // The screen is complete before the window shows.
      assert.deepEqual(callNames(bridge).slice(-3), ["gameFolder.options", "window.setFullscreen", "window.show"]);
    });
  }

  test("a failed question for the options leaves Exit", async () => {
    const { document } = await startOutside({ options: () => Promise.reject("operation gameFolder.options is not allowed") });
    assert.deepEqual(shownButtons(document), { labels: ["Exit"], focused: "Exit" });
  });

  test("a chosen folder starts the page again; a cancelled chooser changes nothing", async () => {
    const answers = [null, "/games/Q"];
    const { document, bridge } = await startOutside({
      options: () => ({ canChoose: true, recent: [] }),
      choose: () => answers.shift(),
    });
    document.getElementById("error-choose-button").click();
    await settle();
    assert.deepEqual(callNames(bridge).slice(-1), ["gameFolder.choose"]);
    assert.deepEqual(bridge.calls.at(-1).args, ["Choose the game folder"]);
    assert.equal(dialog(document).open, false);
    assert.deepEqual(shownButtons(document).labels, ["Choose the game folder…", "Exit"]);

    document.getElementById("error-choose-button").click();
    await settle();
    assert.deepEqual(callNames(bridge).slice(-2), ["gameFolder.choose", "window.reload"]);
  });

  test("a folder opened before is asked for by its path, and starts the page again", async () => {
    const { document, bridge } = await startOutside({ options: () => ({ canChoose: true, recent: ["/games/B", "/games/A"] }) });
    document.querySelectorAll(".error-folders__folder")[1].click();
    await settle();
    assert.deepEqual(callNames(bridge).slice(-2), ["gameFolder.use", "window.reload"]);
    assert.deepEqual(bridge.calls.at(-2).args, ["/games/A"]);
  });

  test("a refused folder is explained, and Choose again opens the chooser again; Cancel keeps the screen", async () => {
    const refusals = [NOT_A_GAME, NOT_A_GAME];
    const { document, bridge } = await startOutside({
      options: () => ({ canChoose: true, recent: ["/games/gone"] }),
      choose: () => Promise.reject(refusals.shift()),
      use: () => Promise.reject('"/games/gone" is not among the game folders chosen before'),
    });
    // A click focuses the button it presses, as the window does (a script's click() does not).
    const chooseButton = document.getElementById("error-choose-button");
    chooseButton.focus();
    chooseButton.click();
    await settle();
    assert.deepEqual(dialog(document), {
      open: true,
      title: "This folder cannot be opened",
      body: NOT_A_GAME,
      buttons: ["Choose again…", "Cancel"],
    });
    assert.equal(document.activeElement.textContent, "Choose again…");
    document.activeElement.click();
    await settle();
    assert.deepEqual(callNames(bridge).slice(-2), ["gameFolder.choose", "gameFolder.choose"]);
    assert.equal(dialog(document).body, NOT_A_GAME);
    document.querySelectorAll("#dialog-actions > button")[1].click();
    assert.equal(dialog(document).open, false);
    assert.equal(document.activeElement.id, "error-choose-button", "the focus goes back where it was");

    document.querySelector(".error-folders__folder").click();
    await settle();
    assert.equal(dialog(document).body, '"/games/gone" is not among the game folders chosen before');
    assert.equal(callNames(bridge).includes("window.reload"), false);
  });

  test("a folder the program was given that is no game folder is explained over the screen's offer", async () => {
    const { document, bridge } = await startOutside({
      options: () => ({ canChoose: true, recent: ["/games/A"], refused: NOT_A_GAME }),
      choose: () => "/games/Q",
    });
    assert.deepEqual(dialog(document), {
      open: true,
      title: "This folder cannot be opened",
      body: NOT_A_GAME,
      buttons: ["Choose again…", "Cancel"],
    });
    document.querySelectorAll("#dialog-actions > button")[1].click();
    assert.equal(dialog(document).open, false);
    assert.deepEqual(shownButtons(document).labels, ["/games/A", "Choose the game folder…", "Exit"]);
    // Without a refusal (null) no dialog opens.
    const plain = await startOutside({ options: () => ({ canChoose: true, recent: [], refused: null }) });
    assert.equal(dialog(plain.document).open, false);
    assert.equal(callNames(bridge).includes("gameFolder.choose"), false);
  });

  test("a refused start again ends on the error screen with the reason", async () => {
    const { document } = await startOutside({
      options: () => ({ canChoose: true, recent: [] }),
      choose: () => "/games/Q",
    });
    const reload = deferred();
    document.defaultView.tunewright.window.reload = () => reload.promise;
    document.getElementById("error-choose-button").click();
    await settle();
    reload.reject("the window is gone");
    await settle();
    assert.deepEqual([...document.querySelectorAll("#error-list > li")].map((item) => item.textContent), ["the window is gone"]);
  });
});
