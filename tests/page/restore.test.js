"use strict";

// "Restore earlier settings" and the landing screen's notice of an interrupted save, in jsdom.

// The set times below read as the player's local time in this zone.
process.env.TZ = "Europe/Berlin";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { baseScreenClasses, deferred, loadPage, pressKey, settle } = require("./page_harness");
const { clickDialogButton, dialogInfo } = require("./controls_fixture");

const WIZARD_SAVE = Object.freeze({
  id: "2026-12-14T17-02-09.000Z",
  command: "apply_outputs",
  created: "2026-12-14T17:02:09Z",
  outcome: "complete",
  files: [
    { path: "quickforge/mods.json", existed: true, size: 120, sha256: "aa" },
    { path: "mods/qf_hud/settings.json", existed: true, size: 40, sha256: "bb" },
    { path: "mods/qf_map/settings.json", existed: false, size: 0, sha256: null },
  ],
});

const CONTROLS_SAVE = Object.freeze({
  id: "2026-12-15T08-30-00.000Z",
  command: "save_keybinds",
  created: "2026-12-15T08:30:00Z",
  outcome: "interrupted",
  files: [
    { path: "quickforge/controls.json", existed: true, size: 10, sha256: "cc" },
    { path: "quickforge/keybinds.json", existed: true, size: 10, sha256: "dd" },
  ],
});

const RESTORE = Object.freeze({
  id: "2026-12-15T09-00-00.000Z",
  command: "restore_backup",
  created: "2026-12-15T09:00:00Z",
  outcome: "complete",
  files: CONTROLS_SAVE.files,
});

// A bridge whose list_backups answers `before` until restore_backup has run `restore`, and
// `after` from then on (even when the restore failed, as a failed restore may keep a set too).
function backups(before, { after = before, restore = () => null } = {}) {
  let list = before;
  return {
    list_backups: () => list,
    restore_backup: (args) => {
      list = after;
      return restore(args);
    },
  };
}

const rowTexts = (document) =>
  [...document.querySelectorAll("#backup-list > li")].map((row) => [
    row.querySelector(".backup-row__label").textContent,
    row.querySelector(".backup-row__outcome") ? row.querySelector(".backup-row__outcome").textContent : null,
  ]);

const restoreButtons = (document) => [...document.querySelectorAll("#backup-list .backup-row__restore")];

const invoked = (bridge, command) =>
  bridge.calls.filter((call) => call.name === "invoke" && call.args[0] === command).map((call) => call.args[1]);

async function openRestore(commands) {
  const loaded = await loadPage({ commands });
  loaded.document.getElementById("landing-restore-button").click();
  await settle();
  return loaded;
}

describe("the list of backup sets", () => {
  test("shows each set newest first in plain words, with the outcome where it is not complete", async () => {
    const { document } = await openRestore(backups([CONTROLS_SAVE, WIZARD_SAVE]));
    assert.deepEqual(baseScreenClasses(document), ["screen-restore"]);
    assert.deepEqual(rowTexts(document), [
      ["Keyboard controls save — 15 Dec 2026, 09:30 — 2 files", "Interrupted"],
      ["Mod wizard save — 14 Dec 2026, 18:02 — 3 files", null],
    ]);
    assert.equal(document.getElementById("backup-list-empty").hidden, true);
    assert.equal(document.activeElement, restoreButtons(document)[0], "the first Restore has the focus");
  });

  test("an empty list says there is nothing to restore yet", async () => {
    const { document } = await openRestore(backups([]));
    assert.deepEqual(baseScreenClasses(document), ["screen-restore"]);
    assert.equal(document.getElementById("backup-list").hidden, true);
    const empty = document.getElementById("backup-list-empty");
    assert.equal(empty.hidden, false);
    assert.match(empty.textContent, /^Nothing to restore yet\./);
    assert.equal(document.activeElement.id, "restore-back-button");
  });

  test("Back, Escape and the arrows: the arrows go through Restore and Back, Back and Escape leave", async () => {
    const { window, document } = await openRestore(backups([CONTROLS_SAVE, WIZARD_SAVE]));
    const [first, second] = restoreButtons(document);
    assert.equal(pressKey(window, "ArrowDown"), true);
    assert.equal(document.activeElement, second);
    pressKey(window, "ArrowDown");
    assert.equal(document.activeElement.id, "restore-back-button");
    pressKey(window, "ArrowUp");
    pressKey(window, "ArrowUp");
    assert.equal(document.activeElement, first);
    assert.equal(pressKey(window, "Escape", { repeat: true }), false, "a held Escape does not leave");
    assert.equal(pressKey(window, "Escape"), true);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);

    document.getElementById("landing-restore-button").click();
    await settle();
    document.getElementById("restore-back-button").click();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("a list that cannot be read ends on the error screen", async () => {
    const { document } = await openRestore({ list_backups: () => Promise.reject("cannot read quickforge/backups") });
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.equal(document.querySelector("#error-list > li").textContent, "cannot read quickforge/backups");
  });
});

describe("restoring a set", () => {
  test("the confirmation names the files put back and removed, starts on Cancel, and Cancel restores nothing", async () => {
    const { window, document, bridge } = await openRestore(backups([WIZARD_SAVE]));
    restoreButtons(document)[0].click();
    const dialog = dialogInfo(window);
    assert.equal(dialog.name, "restoreConfirm");
    assert.equal(dialog.title, "Restore earlier settings?");
    assert.deepEqual(dialog.buttons, ["Cancel", "Restore"]);
    assert.match(dialog.body, /before the Mod wizard save of 14 Dec 2026, 18:02\./);
    const note = document.querySelector("#dialog-body .dialog__note");
    assert.deepEqual(
      [...note.querySelectorAll(".restore-files")].map((group) => [...group.children].map((file) => file.textContent)),
      [["quickforge/mods.json", "mods/qf_hud/settings.json"], ["mods/qf_map/settings.json"]],
    );
    assert.match(note.textContent, /^Put back:.*Removed \(they did not exist before that save\):/);
    assert.equal(document.activeElement.textContent, "Cancel");

    pressKey(window, "Escape");
    assert.equal(dialogInfo(window).open, false);
    assert.deepEqual(invoked(bridge, "restore_backup"), []);
    assert.deepEqual(baseScreenClasses(document), ["screen-restore"]);
  });

  test("the confirmation names the files as a player knows them, their paths behind Show files", async () => {
    const named = {
      ...WIZARD_SAVE,
      files: [
        { path: "mods.json", existed: true, kind: "mods_list", mod: null },
        { path: "mod_config/kvtr_cheats.json", existed: true, kind: "mod_settings", mod: "QF <Cheats>" },
        { path: "graphics.json", existed: false, kind: "plain", mod: null },
      ],
    };
    const { window, document, bridge } = await openRestore(backups([named]));
    restoreButtons(document)[0].click();
    const files = () => [...document.querySelectorAll("#dialog-body .restore-files")].map((group) => [...group.children].map((file) => file.textContent));
    assert.deepEqual(files(), [["Which mods are on", "QF <Cheats> settings"], ["graphics.json"]]);
    assert.deepEqual(dialogInfo(window).buttons, ["Show files", "Cancel", "Restore"]);
    assert.equal(document.activeElement.textContent, "Cancel");
    clickDialogButton(document, "Show files");
    assert.deepEqual(files(), [["Which mods are on: mods.json", "QF <Cheats> settings: mod_config/kvtr_cheats.json"], ["graphics.json"]]);
    assert.deepEqual(dialogInfo(window).buttons, ["Cancel", "Restore"]);
    assert.equal(document.activeElement.textContent, "Cancel");
    clickDialogButton(document, "Restore");
    await settle();
    assert.deepEqual(invoked(bridge, "restore_backup"), [{ id: WIZARD_SAVE.id }]);
  });

  test("a file name is shown as text, never as markup", async () => {
    const odd = { ...WIZARD_SAVE, files: [{ path: "mods/<b>x</b>.json", existed: true }] };
    const { window, document } = await openRestore(backups([odd]));
    restoreButtons(document)[0].click();
    assert.equal(document.querySelector("#dialog-body b"), null);
    assert.match(dialogInfo(window).body, /mods\/<b>x<\/b>\.json/);
  });

  test("a restore runs the set's id, refreshes the list and says so", async () => {
    const { window, document, bridge } = await openRestore(backups([WIZARD_SAVE], { after: [RESTORE, WIZARD_SAVE] }));
    restoreButtons(document)[0].click();
    clickDialogButton(document, "Restore");
    await settle();
    assert.deepEqual(invoked(bridge, "restore_backup"), [{ id: WIZARD_SAVE.id }]);
    assert.deepEqual(
      rowTexts(document).map(([label]) => label),
      ["Restore — 15 Dec 2026, 10:00 — 2 files", "Mod wizard save — 14 Dec 2026, 18:02 — 3 files"],
    );
    assert.deepEqual(dialogInfo(window), {
      name: "restored",
      open: true,
      title: "Settings restored",
      body:
        "Your files are back to how they were before the Mod wizard save of 14 Dec 2026, 18:02." +
        "The files this replaced were kept too: restoring the newest entry of Restore earlier settings undoes it.",
      buttons: ["Back to menu", "Quit"],
    });
    assert.equal(document.activeElement.textContent, "Back to menu");
    pressKey(window, "Escape");
    assert.deepEqual(baseScreenClasses(document), ["screen-restore"], "Escape only closes the notice");
  });

  test("a refused restore says why, and the list is read again", async () => {
    const refusal = "quickforge/backups/2026-12-14T17-02-09.000Z/mods.json was changed since the backup was made";
    const { window, document, bridge } = await openRestore(backups([WIZARD_SAVE], { restore: () => Promise.reject(refusal) }));
    restoreButtons(document)[0].click();
    clickDialogButton(document, "Restore");
    await settle();
    assert.deepEqual(dialogInfo(window), {
      name: "restoreFailed",
      open: true,
      title: "Could not restore the files",
      body: refusal,
      buttons: ["OK"],
    });
    assert.equal(invoked(bridge, "list_backups").length, 3, "at start-up, on opening and after the restore");
    clickDialogButton(document, "OK");
    assert.deepEqual(baseScreenClasses(document), ["screen-restore"]);
  });

  test("a second Restore while one runs is ignored", async () => {
    const running = deferred();
    const { document, bridge } = await openRestore(backups([WIZARD_SAVE], { restore: () => running.promise }));
    restoreButtons(document)[0].click();
    clickDialogButton(document, "Restore");
    restoreButtons(document)[0].click();
    assert.equal(document.body.classList.contains("screen-dialog"), false);
    running.resolve(null);
    await settle();
    assert.equal(invoked(bridge, "restore_backup").length, 1);
  });
});

describe("the notice of an interrupted save", () => {
  const notice = (document) => document.getElementById("landing-interrupted");
  const cases = [
    ["the newest set interrupted", () => [CONTROLS_SAVE, WIZARD_SAVE], false],
    ["only an older set interrupted", () => [WIZARD_SAVE, CONTROLS_SAVE], true],
    ["no sets", () => [], true],
    ["a failed list_backups", () => Promise.reject("cannot read"), true],
  ];
  for (const [name, list, hidden] of cases) {
    test(`${name}: ${hidden ? "no notice" : "a notice"}, and start-up goes on`, async () => {
      const { document } = await loadPage({ commands: { list_backups: list } });
      assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
      assert.equal(notice(document).hidden, hidden);
    });
  }

  test("says which save did not finish, and its button restores the files from before it", async () => {
    const { window, document, bridge } = await loadPage({ commands: backups([CONTROLS_SAVE, WIZARD_SAVE], { after: [RESTORE, CONTROLS_SAVE] }) });
    assert.equal(
      document.getElementById("landing-interrupted-text").textContent,
      "Your last save did not finish (Keyboard controls save, 15 Dec 2026, 09:30), so some files may hold only part of it.",
    );
    document.getElementById("landing-interrupted-button").click();
    assert.equal(dialogInfo(window).name, "restoreConfirm");
    assert.equal(document.activeElement.textContent, "Cancel");
    clickDialogButton(document, "Restore");
    await settle();
    assert.deepEqual(invoked(bridge, "restore_backup"), [{ id: CONTROLS_SAVE.id }]);
    assert.deepEqual(dialogInfo(window).buttons, ["OK"]);
    assert.equal(notice(document).hidden, true, "the restore is now the newest set");
    clickDialogButton(document, "OK");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });
});
