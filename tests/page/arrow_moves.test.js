"use strict";

// Where the arrows take the focus on the card grid and on the controls screen: plain functions,
// in node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");

const { gridTarget, rowsTarget } = pageModules().arrowMoves;

describe("the card grid", () => {
  // [cards, columns, focused card, direction, card focused afterwards (null: stays)]
  const cases = [
    [4, 2, 0, "down", 2],
    [4, 2, 3, "up", 1],
    [4, 2, 1, "up", null],
    [4, 2, 2, "down", null],
    [3, 3, 1, "down", null],
    [3, 3, 2, "up", null],
    [3, 2, 1, "down", 2],
    [6, 3, 4, "up", 1],
    [6, 3, 0, "down", 3],
    // Seven cards in three columns: the last row holds card 6 alone.
    [7, 3, 3, "down", 6],
    [7, 3, 5, "down", 6],
    [7, 3, 6, "up", 3],
    [7, 3, 6, "down", null],
    [7, 2, 5, "down", 6],
    [7, 2, 4, "down", 6],
    [1, 1, 0, "down", null],
    [2, 1, 0, "down", 1],
    [2, 1, 1, "up", 0],
    // Left and Right are the cards' own order, not the grid's.
    [4, 2, 0, "right", null],
  ];
  for (const [count, columns, index, direction, expected] of cases) {
    test(`${count} cards in ${columns} columns: ${direction} from ${index} -> ${expected}`, () => {
      assert.equal(gridTarget(index, count, columns, direction), expected);
    });
  }

  test("a focus outside the cards or a grid without cards goes nowhere", () => {
    assert.equal(gridTarget(4, 4, 2, "up"), null);
    assert.equal(gridTarget(0, 0, 2, "down"), null);
  });
});

describe("the controls screen", () => {
  // Three rows; the middle one's Reset is disabled (its key is the default). The footer's
  // first button (Restore Defaults) is usable, the second (Back) too, the third (Save) not.
  const table = {
    rows: [{ reset: true }, { reset: false }, { reset: true }],
    footer: [true, true, false],
  };
  const cell = (row, column) => ({ area: "rows", row, column });
  const footer = (index) => ({ area: "footer", index });

  const cases = [
    ["Down keeps the column", cell(0, 1), "down", cell(1, 0)],
    ["Down from a key cap", cell(0, 0), "down", cell(1, 0)],
    ["Up keeps the Reset column where it can", cell(2, 1), "up", cell(1, 0)],
    ["Up from the first row stays", cell(0, 0), "up", null],
    ["Right from a key cap to its Reset", cell(2, 0), "right", cell(2, 1)],
    ["Right where Reset is disabled stays", cell(1, 0), "right", null],
    ["Left from Reset to the key cap", cell(0, 1), "left", cell(0, 0)],
    ["Left from a key cap stays", cell(0, 0), "left", null],
    ["Down from the last row to the footer's first usable button", cell(2, 1), "down", footer(0)],
    ["Right along the footer", footer(0), "right", footer(1)],
    ["Right past the last usable footer button stays", footer(1), "right", null],
    ["Left along the footer", footer(1), "left", footer(0)],
    ["Up from the footer to the last row's key cap", footer(1), "up", cell(2, 0)],
    ["Down from the footer stays", footer(0), "down", null],
  ];
  for (const [name, from, direction, expected] of cases) {
    test(name, () => {
      assert.deepEqual(rowsTarget(table, from, direction), expected);
    });
  }

  test("a screen without rows: the footer is all there is", () => {
    const empty = { rows: [], footer: [true, true, true] };
    assert.equal(rowsTarget(empty, footer(0), "up"), null);
    assert.deepEqual(rowsTarget(empty, footer(0), "right"), footer(1));
  });

  describe("two columns side by side", () => {
    // Rows 0-2 in the left column, 3-5 in the right one, 40 px apart; row 4's Reset is disabled,
    // as is row 1's.
    const sides = {
      rows: [
        { reset: true, side: 0, top: 0 },
        { reset: false, side: 0, top: 40 },
        { reset: true, side: 0, top: 80 },
        { reset: true, side: 1, top: 0 },
        { reset: false, side: 1, top: 40 },
        { reset: true, side: 1, top: 80 },
      ],
      footer: [true, true, true],
    };
    const crossings = [
      ["Right from a Reset crosses to the row beside it", cell(0, 1), "right", cell(3, 0)],
      ["Right from a key cap without a usable Reset crosses", cell(1, 0), "right", cell(4, 0)],
      ["Left from a key cap crosses to the Reset beside it", cell(5, 0), "left", cell(2, 1)],
      ["Left across to a row whose Reset is disabled lands on its key cap", cell(4, 0), "left", cell(1, 0)],
      ["Left from a Reset stays in its row", cell(3, 1), "left", cell(3, 0)],
      ["Right from the right-hand column stays", cell(5, 1), "right", null],
      ["Left from the left-hand column stays", cell(2, 0), "left", null],
      ["Down still follows the rows' order", cell(2, 0), "down", cell(3, 0)],
    ];
    for (const [name, from, direction, expected] of crossings) {
      test(name, () => {
        assert.deepEqual(rowsTarget(sides, from, direction), expected);
      });
    }

    test("a row crosses to the nearest row, not the same-numbered one", () => {
      const uneven = {
        rows: [
          { reset: true, side: 0, top: 0 },
          { reset: true, side: 0, top: 300 },
          { reset: true, side: 1, top: 10 },
          { reset: true, side: 1, top: 200 },
          { reset: true, side: 1, top: 290 },
        ],
        footer: [],
      };
      assert.deepEqual(rowsTarget(uneven, cell(1, 1), "right"), cell(4, 0));
      assert.deepEqual(rowsTarget(uneven, cell(3, 0), "left"), cell(1, 1));
    });
  });

  test("Down from the last row skips a disabled first footer button", () => {
    assert.deepEqual(rowsTarget({ rows: [{ reset: true }], footer: [false, true, true] }, cell(0, 0), "down"), footer(1));
  });
});
