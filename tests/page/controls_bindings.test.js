"use strict";

// The rules of the keys being edited on the controls screen, in plain node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");
const { action, demoView, gamepadRow } = require("./controls_fixture");

const rules = pageModules().controlsBindings;

// Two mod actions and a virtual gamepad row, all unbound by default.
const threeActions = () => [action(1, "a", "A", "QF Controls", 0), action(2, "b", "B", "QF Controls", 0), gamepadRow(0, "C_UP", "Forward", 0)];

describe("serializeBindings", () => {
  const cases = [
    ["empty", {}, "[]"],
    ["sorted by slot as numbers", { 10: 5, 2: 7, 100: 0 }, "[[2,7],[10,5],[100,0]]"],
    ["values kept as they stand", { 1: "4", 3: null }, '[[1,"4"],[3,null]]'],
  ];
  for (const [name, bindings, expected] of cases) {
    test(name, () => {
      assert.equal(rules.serializeBindings(bindings), expected);
    });
  }

  test("a snapshot gives back the bindings it was taken of", () => {
    const bindings = { 1: 4, 100: 26, 7: 0 };
    assert.deepEqual(rules.bindingsFromSnapshot(rules.serializeBindings(bindings)), bindings);
  });

  test("a key changed and changed back is no change", () => {
    const snapshot = rules.serializeBindings({ 1: 4, 2: 5 });
    assert.equal(rules.bindingsDiffer({ 1: 4, 2: 5 }, snapshot), false);
    assert.equal(rules.bindingsDiffer({ 1: 9, 2: 5 }, snapshot), true);
    assert.equal(rules.bindingsDiffer({ 2: 5, 1: 4 }, snapshot), false, "the order the keys were set in plays no part");
  });
});

describe("an action's key", () => {
  const cases = [
    ["the binding, as a number", { 1: "9" }, 1, 9],
    ["the default while the slot has none", { 1: 9 }, 2, 5],
    ["the default while the slot holds null", { 2: null }, 2, 5],
    ["unbound is a binding of its own", { 2: 0 }, 2, 0],
  ];
  for (const [name, bindings, slot, expected] of cases) {
    test(`scancodeForAction: ${name}`, () => {
      const actions = [action(1, "a", "A", "QF Controls", 4), action(2, "b", "B", "QF Controls", 5)];
      assert.equal(rules.scancodeForAction(bindings, rules.findActionBySlot(actions, slot)), expected);
    });
  }

  test("findActionBySlot: the first action with that slot, compared strictly", () => {
    const actions = [action(1, "a", "A", "QF Controls", 4), action(1, "b", "B", "QF Controls", 4)];
    assert.equal(rules.findActionBySlot(actions, 1).id, "a");
    assert.equal(rules.findActionBySlot(actions, "1"), null);
    assert.equal(rules.findActionBySlot(actions, 7), null);
  });

  const activations = [
    ["the view's entry", 3, { active: false, reason: "feature off" }],
    ["an active entry", 1, { active: true, reason: "" }],
    ["active for a slot without one", 100, { active: true, reason: "" }],
  ];
  for (const [name, slot, expected] of activations) {
    test(`activationForSlot: ${name}`, () => {
      assert.deepEqual(rules.activationForSlot(demoView().activation, slot), expected);
    });
  }

  test("activationForSlot: active when the view gives no activation at all", () => {
    assert.deepEqual(rules.activationForSlot(null, 3), { active: true, reason: "" });
  });
});

describe("clashes", () => {
  const cases = [
    ["an unbound action never clashes", { 1: 0, 2: 0 }, 1, false],
    ["a key no one else has", { 1: 4, 2: 5 }, 1, false],
    ["a reserved key", { 1: 40, 2: 5 }, 1, true],
    ["a blacklisted key", { 1: 53, 2: 5 }, 1, true],
    ["a key another action has", { 1: 4, 2: 4 }, 1, true],
    ["its holder is marked too", { 1: 4, 2: 4 }, 2, true],
    ["a key a virtual gamepad row has", { 1: 26, 100: 26 }, 1, true],
    ["a key held only by a slot with no action", { 1: 4, 2: 5, 50: 4 }, 1, false],
    ["a key held through another action's default", { 1: 7 }, 1, false],
  ];
  for (const [name, bindings, slot, expected] of cases) {
    test(`actionHasConflict: ${name}`, () => {
      const actions = threeActions();
      const reserved = new Set([40, 41, 42, 53]);
      assert.equal(rules.actionHasConflict(actions, bindings, reserved, rules.findActionBySlot(actions, slot)), expected);
    });
  }

  test("actionHasConflict: two actions on the same slot do not clash with each other", () => {
    const actions = [action(1, "a", "A", "QF Controls", 4), action(1, "b", "B", "QF Controls", 4)];
    assert.equal(rules.actionHasConflict(actions, {}, new Set(), actions[1]), false);
  });

  // [name, bindings, slot being rebound, key wanted, holder's slot or null]
  const holders = [
    ["the action that has the key", { 1: 4, 2: 5 }, 1, 5, 2],
    ["the first in view order when several have it", { 1: 4, 2: 9, 100: 9 }, 1, 9, 2],
    ["nobody for a free key", { 1: 4, 2: 5 }, 1, 6, null],
    ["not the action being rebound itself", { 1: 4, 2: 5 }, 1, 4, null],
    ["not a slot without an action", { 1: 4, 77: 6 }, 1, 6, null],
  ];
  for (const [name, bindings, slot, scancode, expected] of holders) {
    test(`holderOf: ${name}`, () => {
      const holder = rules.holderOf(threeActions(), bindings, slot, scancode);
      assert.equal(holder === null ? null : holder.slot, expected);
    });
  }
});

describe("changing keys", () => {
  test("bindKey sets one slot, as numbers, and leaves the given bindings alone", () => {
    const bindings = { 1: 4 };
    assert.deepEqual(rules.bindKey(bindings, "2", "19"), { 1: 4, 2: 19 });
    assert.deepEqual(bindings, { 1: 4 });
  });

  // [name, bindings, slot reset, bindings after]
  const resets = [
    ["back to the default", { 1: 19, 3: 7 }, 1, { 1: 21, 3: 7 }],
    ["the default is taken from the action that has it", { 1: 19, 2: 21, 3: 7 }, 1, { 1: 21, 2: 0, 3: 7 }],
    ["and from a slot without an action", { 1: 19, 3: 7, 77: 21 }, 1, { 1: 21, 3: 7, 77: 0 }],
    ["and from an action that has it only through its own default", { 1: 19 }, 1, { 1: 21, 3: 0 }],
    ["a default of 0 changes no other slot", { 4: 19, 5: 0, 6: 0 }, 4, { 4: 0, 5: 0, 6: 0 }],
  ];
  for (const [name, bindings, slot, expected] of resets) {
    test(`resetActionBinding: ${name}`, () => {
      const actions = [
        action(1, "alt_fire", "Alternate Fire", "QF Controls", 21),
        action(2, "quick_melee", "Quick Melee", "QF Controls", 25),
        action(3, "other", "Other", "QF Controls", 21),
        action(4, "free", "Free", "QF Controls", 0),
      ];
      const before = { ...bindings };
      assert.deepEqual(rules.resetActionBinding(actions, bindings, rules.findActionBySlot(actions, slot)), expected);
      assert.deepEqual(bindings, before);
    });
  }

  test("restoreDefaults puts every action on its default and keeps slots without one", () => {
    const view = demoView();
    const restored = rules.restoreDefaults(view.actions, { ...view.bindings, 1: 19, 100: 82, 200: 7 });
    assert.equal(restored[1], 21);
    assert.equal(restored[100], 26);
    assert.equal(restored[200], 7);
    assert.deepEqual(restored, { ...view.bindings, 200: 7 });
  });

  // [name, rebound action's key, bindings after]
  const swaps = [
    ["Swap gives the holder the rebound action's old key", { 1: 4, 2: 5 }, { 1: 5, 2: 4 }],
    ["Swap when the rebound action had no key leaves the holder unbound", { 1: 0, 2: 5 }, { 1: 5, 2: 0 }],
  ];
  for (const [name, bindings, expected] of swaps) {
    test(name, () => {
      assert.deepEqual(rules.swapKeys(threeActions(), bindings, { slot: 1, scancode: 5, otherSlot: 2 }), expected);
    });
  }

  test("Swap for an action that is not in the view leaves the holder unbound", () => {
    assert.deepEqual(rules.swapKeys(threeActions(), { 9: 4, 2: 5 }, { slot: 9, scancode: 5, otherSlot: 2 }), { 9: 5, 2: 0 });
  });

  test("Unbind leaves the holder without a key", () => {
    assert.deepEqual(rules.unbindOther({ 1: 4, 2: 5 }, { slot: 1, scancode: 5, otherSlot: 2 }), { 1: 5, 2: 0 });
  });
});

describe("formatN64Button", () => {
  const cases = [
    ["DPAD_UP", "D-Pad Up"],
    ["DPAD_LEFT", "D-Pad Left"],
    ["C_UP", "C-Up"],
    ["START", "Start"],
    ["X_AXIS_NEG", "X-Axis-Neg"],
    ["A", "A"],
    ["ACCEPT_MENU", "Accept-Menu"],
    ["", ""],
    [null, null],
    [undefined, undefined],
  ];
  for (const [name, expected] of cases) {
    test(`${JSON.stringify(name)} -> ${JSON.stringify(expected)}`, () => {
      assert.equal(rules.formatN64Button(name), expected);
    });
  }
});

describe("groupedActions", () => {
  const layout = [
    { title: "QF Controls", actionIds: ["alt_fire", "quick_melee"] },
    { title: "QF Camera", actionIds: ["fp_toggle"] },
    { title: "QF HUD", actionIds: ["objective"] },
  ];
  // Titles shown in another language, each still taking the actions of the category the pack names.
  const translated = [
    { title: "Sterowanie QF", category: "QF Controls", actionIds: ["alt_fire", "quick_melee"] },
    { title: "Kamera QF", category: "QF Camera", actionIds: ["fp_toggle"] },
  ];
  const cases = [
    [
      "a layout id whose category differs goes to the cluster of its category",
      [action(1, "alt_fire", "A", "QF Camera", 4), action(2, "fp_toggle", "F", "QF Camera", 5), action(3, "quick_melee", "Q", "QF Controls", 6)],
      [
        ["QF Controls", [3]],
        ["QF Camera", [2, 1]],
      ],
    ],
    [
      "a layout id with an unknown category becomes a new cluster at the end",
      [action(1, "objective", "O", "Extras", 4), action(2, "alt_fire", "A", "QF Controls", 5)],
      [
        ["QF Controls", [2]],
        ["Extras", [1]],
      ],
    ],
    [
      "an unlisted id with a layout category follows the listed ids, in view order",
      [action(1, "zoom", "Z", "QF Controls", 4), action(2, "quick_melee", "Q", "QF Controls", 5), action(3, "lean", "L", "QF Controls", 6), action(4, "alt_fire", "A", "QF Controls", 7)],
      [["QF Controls", [4, 2, 1, 3]]],
    ],
    [
      "new clusters come after all others, in the order their categories first occur",
      [action(1, "b1", "B", "Beta", 4), action(2, "a1", "A", "Alpha", 5), action(3, "objective", "O", "QF HUD", 6), action(4, "b2", "B2", "Beta", 7)],
      [
        ["QF HUD", [3]],
        ["Beta", [1, 4]],
        ["Alpha", [2]],
      ],
    ],
    [
      "when two actions share an id the later one is placed by id, the earlier by category",
      [action(1, "alt_fire", "First", "QF Controls", 4), action(2, "quick_melee", "Q", "QF Controls", 5), action(3, "alt_fire", "Second", "QF Controls", 6)],
      [["QF Controls", [3, 2, 1]]],
    ],
    [
      "virtual gamepad rows and empty layout clusters are left out",
      [gamepadRow(0, "C_UP", "Forward", 26), action(1, "objective", "O", "QF HUD", 4)],
      [["QF HUD", [1]]],
    ],
    ["no actions, no clusters", [], []],
    [
      "under a translated title, layout ids land in the cluster of their category, in layout order",
      [action(1, "quick_melee", "Q", "QF Controls", 4), action(2, "fp_toggle", "F", "QF Camera", 5), action(3, "alt_fire", "A", "QF Controls", 6)],
      [
        ["Sterowanie QF", [3, 1]],
        ["Kamera QF", [2]],
      ],
      translated,
    ],
  ];
  for (const [name, actions, expected, clusters = layout] of cases) {
    test(name, () => {
      const groups = rules.groupedActions(actions, clusters);
      assert.deepEqual(
        groups.map((group) => [group.title, group.actions.map((each) => each.slot)]),
        expected,
      );
    });
  }

  test("the page's own layout matches the demo catalogue's categories", () => {
    const clusters = CONTROLS_LAYOUT.clusters.map((cluster) => ({
      title: t(cluster.titleKey),
      category: cluster.category,
      actionIds: cluster.actionIds,
    }));
    assert.deepEqual(
      rules.groupedActions(demoView().actions, clusters).map((group) => [group.title, group.actions.length]),
      [
        ["QF Controls", 10],
        ["QF Camera", 2],
        ["QF HUD", 2],
        ["QF Progression", 2],
      ],
    );
  });
});
