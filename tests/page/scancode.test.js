"use strict";

// The key table and key names, in plain node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { DIST } = require("./page_modules");

const keys = require(path.join(DIST, "scancode.js"));

describe("key code table", () => {
  test("has 105 codes, the listed keys first and the rule-built ones after", () => {
    const codes = Object.keys(keys.CODE_TO_SCANCODE);
    assert.equal(codes.length, 105);
    assert.deepEqual(codes.slice(0, 3), ["Enter", "Escape", "Backspace"]);
    assert.equal(codes.indexOf("MetaRight"), 47);
    assert.deepEqual(codes.slice(48, 50), ["KeyA", "KeyB"]);
    assert.deepEqual(codes.slice(74, 84), ["Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9", "Digit0"]);
    assert.equal(codes.at(-1), "Numpad9");
  });

  test("gives every code its own scancode, and the reverse table undoes it", () => {
    const entries = Object.entries(keys.CODE_TO_SCANCODE);
    const scancodes = entries.map(([, scancode]) => scancode);
    assert.equal(new Set(scancodes).size, scancodes.length);
    assert.equal(Object.keys(keys.SCANCODE_TO_CODE).length, entries.length);
    for (const [code, scancode] of entries) {
      assert.equal(keys.SCANCODE_TO_CODE[scancode], code);
    }
  });

  const rules = [
    ["letters", (n) => `Key${String.fromCharCode(65 + n)}`, 26, (n) => 4 + n],
    ["digits 1-9", (n) => `Digit${n + 1}`, 9, (n) => 30 + n],
    ["function keys", (n) => `F${n + 1}`, 12, (n) => 58 + n],
    ["keypad digits 1-9", (n) => `Numpad${n + 1}`, 9, (n) => 89 + n],
  ];
  for (const [name, codeOf, count, scancodeOf] of rules) {
    test(`${name} follow their rule`, () => {
      for (let n = 0; n < count; n++) {
        assert.equal(keys.codeToScancode(codeOf(n)), scancodeOf(n), codeOf(n));
      }
    });
  }

  test("covers exactly 4-49, 51-101 and 224-231", () => {
    const covered = new Set(Object.values(keys.CODE_TO_SCANCODE));
    for (let scancode = 0; scancode <= 300; scancode++) {
      const expected = (scancode >= 4 && scancode <= 101 && scancode !== 50) || (scancode >= 224 && scancode <= 231);
      assert.equal(covered.has(scancode), expected, `scancode ${scancode}`);
    }
  });
});

describe("codeToScancode", () => {
  const cases = [
    ["Enter", 40],
    ["Semicolon", 51],
    ["Digit0", 39],
    ["Numpad0", 98],
    ["NumpadEnter", 88],
    ["IntlBackslash", 100],
    ["AltRight", 230],
    ["NumpadEqual", null],
    ["F13", null],
    ["IntlRo", null],
    ["keya", null],
    ["toString", null],
    ["", null],
    [undefined, null],
  ];
  for (const [code, expected] of cases) {
    test(`${String(code)} -> ${expected}`, () => {
      assert.equal(keys.codeToScancode(code), expected);
    });
  }
});

// The names players know from their keyboards; the stored scancode is the same whatever the name.
describe("scancodeDisplayName", () => {
  const cases = [
    [0, "Unbound"],
    [26, "W"],
    [30, "1"],
    [34, "5"],
    [39, "0"],
    [82, "\u2191"],
    [81, "\u2193"],
    [80, "\u2190"],
    [79, "\u2192"],
    [62, "F5"],
    [93, "Num 5"],
    [88, "Num Enter"],
    [224, "Left Ctrl"],
    [226, "Left Alt"],
    [229, "Right Shift"],
    [231, "Right Super"],
    [75, "Page Up"],
    [57, "Caps Lock"],
    [49, "\\"],
    [53, "`"],
    [100, "< >"],
    [40, "Enter"],
    [41, "Escape"],
    [44, "Space"],
    [50, "Scancode 50"],
    [102, "Scancode 102"],
    [4294967295, "Scancode 4294967295"],
  ];
  for (const [scancode, expected] of cases) {
    test(`${scancode} -> ${expected}`, () => {
      assert.equal(keys.scancodeDisplayName(scancode), expected);
    });
  }
});

describe("codeDisplayName", () => {
  // [code, name]: a code the page binds, and one it does not know, which keeps its own text.
  const cases = [
    ["ControlLeft", "Left Ctrl"],
    ["ArrowUp", "\u2191"],
    ["KeyQ", "Q"],
    ["Digit7", "7"],
    ["F12", "F12"],
    ["Help", "Help"],
    ["KeyboardLayoutSelect", "KeyboardLayoutSelect"],
  ];
  for (const [code, expected] of cases) {
    test(`${code} -> ${expected}`, () => {
      assert.equal(keys.codeDisplayName(code), expected);
    });
  }

  test("every key the page binds has a name of its own, and no two keys share one", () => {
    const names = Object.keys(keys.CODE_TO_SCANCODE).map(keys.codeDisplayName);
    assert.ok(names.every((name) => !/^(Key|Digit|Numpad|Control|Shift|Alt|Meta|Arrow)/.test(name)), names.join(" "));
    assert.equal(new Set(names).size, names.length);
  });
});
