"use strict";

// preview_outputs' answer as the review's groups and rows, in plain node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");

const { reviewGroups } = pageModules().changeReview;

const file = (extra) => ({
  file: "x.json",
  kind: "plain",
  mod: null,
  created: false,
  unreadable: false,
  changes: [],
  switched_on: [],
  switched_off: [],
  ...extra,
});

describe("a value as a row shows it", () => {
  // A change from the value to another and back, for its text on both sides of the row.
  const OTHER = Object.freeze(["another value"]);
  const textOf = (value) => {
    const [from] = reviewGroups([file({ changes: [{ key: "k", before: value, after: OTHER, source: "answer" }] })])[0].rows;
    const [to] = reviewGroups([file({ changes: [{ key: "k", before: OTHER, after: value, source: "answer" }] })])[0].rows;
    assert.equal(to.after, from.before);
    return from.before;
  };
  const cases = [
    ["a text is quoted", "Original", '"Original"'],
    ["a number is not", 100, "100"],
    ["so a number stored as text stays apart", "100", '"100"'],
    ["a fraction", 0.22, "0.22"],
    ["a flag", false, "false"],
    ["null as JSON", null, "null"],
    ["a list", [1, "a"], '[1,"a"]'],
    ["a missing value has no text", undefined, null],
  ];
  for (const [name, value, expected] of cases) {
    test(name, () => assert.equal(textOf(value), expected));
  }
});

// The back end may tell a whole number written as 100.0 from 100; read as the page reads them they
// are one value, and a player sees no change in "100 → 100".
describe("a value that reads the same on both sides is no change", () => {
  const cases = [
    ["equal numbers", 100, 100, 0],
    ["equal texts", "On", "On", 0],
    ["equal lists", [1, "a"], [1, "a"], 0],
    ["a number and the same number as text are two values", 100, "100", 1],
    ["a value set where there was none", undefined, 100, 1],
  ];
  for (const [name, before, after, rows] of cases) {
    test(name, () => {
      const [group] = reviewGroups([file({ changes: [{ key: "storage.health_icon_scale", option: "health_icon_scale", before, after, source: "reset" }] })]);
      assert.equal(group.rows.length, rows);
      assert.equal(group.unchanged, rows === 0);
    });
  }
});

describe("reviewGroups", () => {
  test("a mod's settings: its name, each option old to new, and where the change comes from", () => {
    const [group] = reviewGroups([
      file({
        file: "mod_config/kvtr_better_hud.json",
        kind: "mod_settings",
        mod: "QF HUD",
        changes: [
          { key: "storage.hud_scale", option: "hud_scale", before: "Original", after: "Expanded", source: "answer" },
          { key: "storage.ammo_counter_scale", option: "ammo_counter_scale", before: 125, after: 100, source: "reset" },
        ],
      }),
    ]);
    assert.deepEqual(group, {
      file: "mod_config/kvtr_better_hud.json",
      kind: "mod_settings",
      mod: "QF HUD",
      created: false,
      unreadable: false,
      unchanged: false,
      rows: [
        { kind: "value", label: "hud_scale", key: "storage.hud_scale", before: '"Original"', after: '"Expanded"', source: "answer" },
        { kind: "value", label: "ammo_counter_scale", key: "storage.ammo_counter_scale", before: "125", after: "100", source: "reset" },
      ],
    });
  });

  test("a plain file names its keys; a new key has no old value, a removed one no new value", () => {
    const [group] = reviewGroups([
      file({
        file: "graphics.json",
        changes: [
          { key: "display.aspect_ratio", option: null, after: "Expand", source: "answer" },
          { key: "display.old", option: null, before: 1, source: "answer" },
        ],
      }),
    ]);
    assert.equal(group.mod, null);
    assert.deepEqual(group.rows, [
      { kind: "value", label: "display.aspect_ratio", key: "display.aspect_ratio", before: null, after: '"Expand"', source: "answer" },
      { kind: "value", label: "display.old", key: "display.old", before: "1", after: null, source: "answer" },
    ]);
  });

  test("the enable list: mods switched on, then off, before any value; its list row only without switches", () => {
    const enabled = { key: "enabled_mods", option: null, before: ["b", "c"], after: ["a"], source: "answer" };
    const order = { key: "mod_order", option: null, before: [], after: ["a"], source: "answer" };
    const [group] = reviewGroups([
      file({ file: "mods.json", kind: "mods_list", switched_on: ["a"], switched_off: ["b", "c"], changes: [enabled, order] }),
    ]);
    assert.deepEqual(group.rows, [
      { kind: "switch", mod: "a", on: true },
      { kind: "switch", mod: "b", on: false },
      { kind: "switch", mod: "c", on: false },
      { kind: "value", label: "mod_order", key: "mod_order", before: "[]", after: '["a"]', source: "answer" },
    ]);
    assert.equal(group.unchanged, false);

    // A switched mod is named as the same review names its settings; one without them by its id.
    const named = reviewGroups([
      file({ file: "mod_config/b.json", kind: "mod_settings", mod: "Mod B" }),
      file({ file: "mods.json", kind: "mods_list", switched_on: ["a"], switched_off: ["b"], changes: [enabled] }),
    ]);
    assert.deepEqual(named[1].rows, [
      { kind: "switch", mod: "a", on: true },
      { kind: "switch", mod: "Mod B", on: false },
    ]);

    const reordered = { ...enabled, before: ["b", "a"], after: ["a", "b"] };
    const [same] = reviewGroups([file({ file: "mods.json", kind: "mods_list", changes: [reordered] })]);
    assert.deepEqual(same.rows, [
      { kind: "value", label: "enabled_mods", key: "enabled_mods", before: '["b","a"]', after: '["a","b"]', source: "answer" },
    ]);
  });

  const flags = [
    ["a file with nothing to change", {}, { created: false, unreadable: false, unchanged: true }],
    ["a file to create", { created: true, changes: [{ key: "a", option: null, after: 1, source: "answer" }] }, { created: true, unreadable: false, unchanged: false }],
    ["an unreadable file replaced whole", { unreadable: true }, { created: false, unreadable: true, unchanged: false }],
  ];
  for (const [name, extra, expected] of flags) {
    test(name, () => {
      const [group] = reviewGroups([file(extra)]);
      assert.deepEqual({ created: group.created, unreadable: group.unreadable, unchanged: group.unchanged }, expected);
    });
  }

  test("files keep the order of the answer; no answer is no files", () => {
    assert.deepEqual(reviewGroups([file({ file: "b" }), file({ file: "a" })]).map((group) => group.file), ["b", "a"]);
    assert.deepEqual(reviewGroups(null), []);
  });
});
