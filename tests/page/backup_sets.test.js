"use strict";

// The wording of the backup sets that list_backups answers, in plain node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");

const sets = pageModules().backupSets;

function backupSet({ command = "apply_outputs", created = "2026-12-14T17:02:09Z", outcome = "complete", files } = {}) {
  return {
    id: "2026-12-14T17-02-09.000Z",
    command,
    created,
    outcome,
    files: files || [{ path: "quickforge/mods.json", existed: true, size: 10, sha256: "ab" }],
  };
}

const fileList = (count) =>
  Array.from({ length: count }, (_, index) => ({ path: `mods/m${index}.json`, existed: true, size: 1, sha256: "00" }));

describe("describeBackupSet", () => {
  const berlin = { timeZone: "Europe/Berlin" };
  const cases = [
    ["a wizard save", { command: "apply_outputs", files: fileList(11) }, "Mod wizard save — 14 Dec 2026, 18:02 — 11 files"],
    ["a controls save", { command: "save_keybinds", files: fileList(2) }, "Keyboard controls save — 14 Dec 2026, 18:02 — 2 files"],
    ["a mapping reset", { command: "reset_controls" }, "Controller mapping reset — 14 Dec 2026, 18:02 — 1 file"],
    ["a restore", { command: "restore_backup", files: fileList(3) }, "Restore — 14 Dec 2026, 18:02 — 3 files"],
    ["a command the page does not know", { command: "tidy_up" }, "Save (tidy_up) — 14 Dec 2026, 18:02 — 1 file"],
    ["an interrupted save", { outcome: "interrupted" }, "Mod wizard save — 14 Dec 2026, 18:02 — 1 file — Interrupted"],
    ["a failed save", { outcome: "failed" }, "Mod wizard save — 14 Dec 2026, 18:02 — 1 file — Failed"],
    ["a save rolled back", { outcome: "rolled back" }, "Mod wizard save — 14 Dec 2026, 18:02 — 1 file — Undone when it failed"],
    ["a set of no files", { files: [] }, "Mod wizard save — 14 Dec 2026, 18:02 — 0 files"],
  ];
  for (const [name, fields, expected] of cases) {
    test(name, () => {
      assert.equal(sets.describeBackupSet(backupSet(fields), berlin).text, expected);
    });
  }

  // A restore's set says which save it undid, by that save's own name and time.
  const undone = { ...backupSet({ command: "save_keybinds", created: "2026-12-14T16:00:00Z" }), id: "kept" };
  const undoCases = [
    ["the undone save among the sets", "kept", [undone], "Undo of: Keyboard controls save — 14 Dec 2026, 17:00 — 14 Dec 2026, 18:02 — 1 file"],
    ["the undone save no longer kept", "gone", [undone], "Undo of an earlier save — 14 Dec 2026, 18:02 — 1 file"],
    ["no list given", "kept", undefined, "Undo of an earlier save — 14 Dec 2026, 18:02 — 1 file"],
    ["a restore that names no set", null, [undone], "Restore — 14 Dec 2026, 18:02 — 1 file"],
  ];
  for (const [name, restores, list, expected] of undoCases) {
    test(`a restore: ${name}`, () => {
      const set = { ...backupSet({ command: "restore_backup" }), restores };
      assert.equal(sets.describeBackupSet(set, { ...berlin, sets: list }).text, expected);
    });
  }

  test("keeps the outcome apart from the line, and none for a complete save", () => {
    const interrupted = sets.describeBackupSet(backupSet({ outcome: "interrupted" }), berlin);
    assert.equal(interrupted.line, "Mod wizard save — 14 Dec 2026, 18:02 — 1 file");
    assert.equal(interrupted.outcome, "Interrupted");
    assert.equal(sets.describeBackupSet(backupSet(), berlin).outcome, null);
  });
});

describe("the time of a set", () => {
  const timeOf = (created, timeZone) => sets.describeBackupSet(backupSet({ created }), { timeZone }).when;

  const cases = [
    ["UTC", "2026-12-14T17:02:09Z", "UTC", "14 Dec 2026, 17:02"],
    ["a zone east of UTC, across midnight and the new year", "2026-12-31T23:30:00Z", "Europe/Berlin", "1 Jan 2027, 00:30"],
    ["a zone west of UTC, the day before", "2026-03-01T03:05:00Z", "America/New_York", "28 Feb 2026, 22:05"],
    ["summer time", "2026-07-04T12:00:00Z", "Europe/Berlin", "4 Jul 2026, 14:00"],
    ["a half-hour zone", "2026-12-15T23:59:00Z", "Asia/Kolkata", "16 Dec 2026, 05:29"],
    ["fractions of a second", "2026-12-15T14:02:33.123Z", "UTC", "15 Dec 2026, 14:02"],
  ];
  for (const [name, created, timeZone, expected] of cases) {
    test(name, () => {
      assert.equal(timeOf(created, timeZone), expected);
    });
  }

  test("a time it cannot read is shown as it came", () => {
    assert.equal(timeOf("yesterday", "UTC"), "yesterday");
    assert.equal(sets.describeBackupSet({ ...backupSet(), created: undefined }, { timeZone: "UTC" }).when, "");
  });
});

describe("restoreEffects", () => {
  test("files that existed are put back, files the save created are removed", () => {
    const effects = sets.restoreEffects(
      backupSet({
        files: [
          { path: "quickforge/controls.json", existed: true },
          { path: "mods/new.json", existed: false },
          { path: "quickforge/keybinds.json", existed: true },
        ],
      }),
    );
    assert.deepEqual(effects, {
      replaced: [
        { path: "quickforge/controls.json", name: "quickforge/controls.json" },
        { path: "quickforge/keybinds.json", name: "quickforge/keybinds.json" },
      ],
      removed: [{ path: "mods/new.json", name: "mods/new.json" }],
    });
  });

  // list_backups says what each file is; the words are the page's, the path only where none fits.
  const named = [
    ["a mod's settings by its name", { path: "mod_config/kvtr_cheats.json", kind: "mod_settings", mod: "QF Cheats" }, "QF Cheats settings"],
    ["a mod's settings the registry does not know", { path: "mod_config/x.json", kind: "mod_settings", mod: null }, "mod_config/x.json"],
    ["the enable list", { path: "mods.json", kind: "mods_list", mod: null }, "Which mods are on"],
    ["the keys", { path: "quickforge/keybinds.json", kind: "keybinds", mod: null }, "Keyboard controls"],
    ["the game's controls", { path: "controls.json", kind: "controls", mod: null }, "The game's controller settings"],
    ["any other file", { path: "graphics.json", kind: "plain", mod: null }, "graphics.json"],
    ["a file from an older answer", { path: "graphics.json" }, "graphics.json"],
  ];
  for (const [name, file, expected] of named) {
    test(name, () => {
      const { replaced } = sets.restoreEffects(backupSet({ files: [{ ...file, existed: true }] }));
      assert.deepEqual(replaced, [{ path: file.path, name: expected }]);
    });
  }
});

describe("interruptedSet", () => {
  const interrupted = backupSet({ outcome: "interrupted" });
  const cases = [
    ["the newest set interrupted", [interrupted, backupSet()], interrupted],
    ["only an older set interrupted", [backupSet(), interrupted], null],
    ["the newest set failed", [backupSet({ outcome: "failed" })], null],
    ["no sets", [], null],
    ["not a list", null, null],
  ];
  for (const [name, list, expected] of cases) {
    test(name, () => {
      assert.equal(sets.interruptedSet(list), expected);
    });
  }
});
