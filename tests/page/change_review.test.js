"use strict";

// preview_outputs' answer as the review's groups and rows, in plain node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");

const { reviewLayout } = pageModules().changeReview;

// Every group of the review, in the order the screen lists them: the mods that keep their
// settings last.
const reviewGroups = (reviews) => {
  const { groups, kept } = reviewLayout(reviews);
  return [...groups, ...kept];
};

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
      title: "QF HUD",
      created: false,
      unreadable: false,
      unchanged: false,
      rows: [
        { kind: "value", label: "hud_scale", key: "storage.hud_scale", before: '"Original"', after: '"Expanded"', source: "answer", name: "hud_scale", beforeWords: "Original", afterWords: "Expanded" },
        { kind: "value", label: "ammo_counter_scale", key: "storage.ammo_counter_scale", before: "125", after: "100", source: "reset", name: "ammo_counter_scale", beforeWords: "125", afterWords: "100" },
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
      { kind: "value", label: "display.aspect_ratio", key: "display.aspect_ratio", before: null, after: '"Expand"', source: "answer", name: "display.aspect_ratio", beforeWords: null, afterWords: "Expand" },
      { kind: "value", label: "display.old", key: "display.old", before: "1", after: null, source: "answer", name: "display.old", beforeWords: "1", afterWords: null },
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
      { kind: "value", label: "mod_order", key: "mod_order", before: "[]", after: '["a"]', source: "answer", name: "mod_order", beforeWords: "none", afterWords: "a" },
    ]);
    assert.equal(group.unchanged, false);

    // A switched mod is named as the same review names its settings; one without them by its id.
    const named = reviewGroups([
      file({ file: "mod_config/b.json", kind: "mod_settings", mod: "Mod B" }),
      file({ file: "mods.json", kind: "mods_list", switched_on: ["a"], switched_off: ["b"], changes: [enabled] }),
    ]);
    assert.deepEqual(named.find((group) => group.file === "mods.json").rows, [
      { kind: "switch", mod: "a", on: true },
      { kind: "switch", mod: "Mod B", on: false },
    ]);

    const reordered = { ...enabled, before: ["b", "a"], after: ["a", "b"] };
    const [same] = reviewGroups([file({ file: "mods.json", kind: "mods_list", changes: [reordered] })]);
    assert.deepEqual(same.rows, [
      { kind: "value", label: "enabled_mods", key: "enabled_mods", before: '["b","a"]', after: '["a","b"]', source: "answer", name: "enabled_mods", beforeWords: "b, a", afterWords: "a, b" },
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

describe("a value in players' words", () => {
  // The value's words as its row shows them, on the row's old side.
  const valueWords = (value, change) => {
    const [group] = reviewGroups([file({ changes: [{ key: "k", option: null, before: value, after: ["another value"], source: "answer", ...change }] })]);
    return group.rows[0].beforeWords;
  };
  const onOff = { option_kind: "Enum", choices: ["Off", "On"] };
  const cases = [
    ["a choice by its name", "Expanded", { option_kind: "Enum", choices: ["Original", "Expanded"] }, "Expanded"],
    ["a choice stored by its index", 1, { option_kind: "Enum", choices: ["Original", "Expanded"] }, "Expanded"],
    ["a flag as the option's own word", true, onOff, "On"],
    ["a flag elsewhere", false, {}, "Off"],
    ["a number with the manifest's digits", 1, { option_kind: "Number", precision: 2 }, "1.00"],
    ["a percentage", 120, { option_kind: "Number", precision: 0, percent: true }, "120%"],
    ["a fraction as written", 0.22, { option_kind: "Number" }, "0.22"],
    ["a large number grouped", 1500, {}, "1,500"],
    ["a text without quotes", "Light", {}, "Light"],
    ["an empty text", "", {}, "(empty)"],
    ["null", null, {}, "none"],
    ["a list", ["a", true, 2], {}, "a, On, 2"],
    ["an empty list", [], {}, "none"],
    ["an object as it stands", { a: 1 }, {}, '{"a":1}'],
    ["a missing value", undefined, onOff, null],
  ];
  for (const [name, value, change, expected] of cases) {
    test(name, () => assert.equal(valueWords(value, change), expected));
  }
});

describe("the review's layout", () => {
  const option = (id, name, extra) => ({ key: `storage.${id}`, option: id, option_name: name, bookkeeping: false, ...extra });
  const stamp = (key, before, after) => ({ key, option: null, option_name: null, before, after, source: "reset", bookkeeping: true });
  const settings = (id, mod, changes) => file({ file: `mod_config/${id}.json`, kind: "mod_settings", mod, mod_id: id, changes });
  const REVIEWS = [
    settings("kvtr_skip_startup", "QF Startup", [stamp("mod_version", "1.1.0", "1.2.0")]),
    settings("kvtr_better_controls", "QF Controls", [
      stamp("recomp_version", undefined, "0.0.3"),
      option("mouse_invert_y", "Invert Mouse Y", { option_kind: "Enum", choices: ["Off", "On"], before: "On", after: "Off", source: "answer" }),
      option("single_player_ground_speed_percent_of_rex", "Ground Speed", { option_kind: "Number", precision: 0, percent: true, before: 100.4, after: 100, source: "reset" }),
    ]),
    settings("kvtr_cheats", "QF Cheats", []),
    file({ file: "mods.json", kind: "mods_list", switched_off: ["kvtr_cheats"], switched_off_names: ["QF Cheats"], changes: [] }),
    file({ file: "graphics.json", changes: [] }),
    settings("kvtr_unknown", null, [stamp("mod_id", undefined, "kvtr_unknown")]),
  ];

  test("changed mods first by their names, each setting by its name, stamps not listed", () => {
    const { groups } = reviewLayout(REVIEWS);
    assert.deepEqual(
      groups.map((group) => [group.title, group.unchanged, group.rows.map((row) => (row.kind === "switch" ? [row.mod, row.on] : [row.name, row.key, row.beforeWords, row.afterWords]))]),
      [
        [
          "QF Controls",
          false,
          [
            ["Invert Mouse Y", "storage.mouse_invert_y", "On", "Off"],
            // Both sides read "100%": the row shows the values as the file holds them.
            ["Ground Speed", "storage.single_player_ground_speed_percent_of_rex", "100.4", "100"],
          ],
        ],
        ["Mods switched on and off", false, [["QF Cheats", false]]],
        ["graphics.json", true, []],
      ],
    );
  });

  test("mods whose settings stay as they are (stamps renewed or not) are kept apart, by name or id", () => {
    const { kept } = reviewLayout(REVIEWS);
    assert.deepEqual(kept.map((group) => [group.title, group.file]), [
      ["QF Startup", "mod_config/kvtr_skip_startup.json"],
      ["QF Cheats", "mod_config/kvtr_cheats.json"],
      ["kvtr_unknown", "mod_config/kvtr_unknown.json"],
    ]);
  });
});
