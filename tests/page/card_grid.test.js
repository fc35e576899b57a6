"use strict";

// The card grid's geometry: columns and card sizes for the window, as plain functions in node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");
const { resolvedWidth } = require("./wizard_fixture");

const { ruleColumns, ruleMaxWidth, previewRatio, fitGrid } = pageModules().cardGrid;

describe("the rule's columns", () => {
  // [cards, body width px, columns]
  const cases = [
    [0, 2000, 1],
    [1, 2000, 1],
    [2, 300, 2],
    [3, 640, 3],
    [3, 639, 2],
    [4, 2000, 2],
    [5, 900, 3],
    [7, 900, 3],
    [7, 899, 2],
    [12, 1280, 3],
  ];
  for (const [count, width, expected] of cases) {
    test(`${count} cards at ${width}px -> ${expected} columns`, () => {
      assert.equal(ruleColumns(count, width), expected);
    });
  }
});

describe("the rule's largest grid", () => {
  // [columns, container px, grid at most px]: 28rem for one column, else 35rem a column and
  // the gaps between them, never wider than the container.
  const cases = [
    [1, 2000, 448],
    [2, 2000, 1144],
    [3, 2000, 1728],
    [3, 1000, 1000],
    [2, 800, 800],
  ];
  for (const [columns, container, expected] of cases) {
    test(`${columns} columns in ${container}px -> at most ${expected}px`, () => {
      assert.equal(resolvedWidth(ruleMaxWidth(columns), container), expected);
    });
  }
});

describe("the previews' shape", () => {
  // [a preview's class names, width over height]
  const cases = [
    [["option-card__preview", "preview-thumb", "preview-thumb--crop"], 4 / 3],
    [["option-card__preview", "preview-thumb", "preview-thumb--widescreen"], 16 / 9],
    [["preview-thumb--pillarbox"], 16 / 9],
    [[], 16 / 9],
  ];
  for (const [frames, expected] of cases) {
    test(`${frames.join(" ") || "no classes"} -> ${expected.toFixed(3)}`, () => {
      assert.equal(previewRatio(frames), expected);
    });
  }
});

describe("fitting the cards to the window", () => {
  // Measured on a real window: the body inside its padding, the gap, the pixels to the rem, the
  // card's text below its preview, and the preview's shape. 1280 × 960 and 900 × 640 at 16px to
  // the rem, 1920 × 1080 and 2560 × 1080 at 20.25px, 2560 × 1440 and a 3440 × 1440 ultra-wide at
  // 24px. The rule allows a card 35rem beside others (560px at 16px to the rem), 28rem alone.
  const at1280 = { width: 1216, height: 760, gap: 24, rem: 16, extra: 113 };
  const at900 = { width: 836, height: 441, gap: 24, rem: 16, extra: 130 };
  const at1920 = { width: 1839, height: 829, gap: 30.375, rem: 20.25, extra: 143 };
  const at2560 = { width: 2464, height: 1150, gap: 36, rem: 24, extra: 170 };
  const at3440 = { width: 3344, height: 1150, gap: 36, rem: 24, extra: 170 };
  const at2560x1080 = { ...at1920, width: 2479 };
  const WIDE = 16 / 9;
  const FOUR_THREE = 4 / 3;
  // [name, window, cards, the rule's columns, preview shape, expected { columns, cardWidth, fits }]
  const cases = [
    ["two wide cards at 1280 × 960 take the body's width", at1280, 2, 2, WIDE, { columns: 2, cardWidth: 596, fits: true }],
    ["three 4:3 cards at 1280 × 960, as before", at1280, 3, 3, FOUR_THREE, { columns: 3, cardWidth: 389.33, fits: true }],
    ["four 4:3 cards at 1280 × 960 keep 35rem and scroll, as before", at1280, 4, 2, FOUR_THREE, { columns: 2, cardWidth: 560, fits: false }],
    ["three cards at 900 × 640 share the width", at900, 3, 3, WIDE, { columns: 3, cardWidth: 262.67, fits: true }],
    // The height allows (441 - 130) × 4/3 = 414.67px, within 75% of the lone card's 28rem (448px).
    ["a lone 4:3 card at 900 × 640 fits the height", at900, 1, 1, FOUR_THREE, { columns: 1, cardWidth: 414.67, fits: true }],
    // A short window: (300 - 130) × 4/3 = 226.67px is under 75% of 448px, so 448px and a scroll.
    ["a lone 4:3 card in a short window keeps 28rem and scrolls", { ...at900, height: 300 }, 1, 1, FOUR_THREE, { columns: 1, cardWidth: 448, fits: false }],
    ["two wide cards at 2560 × 1440 grow past 35rem to the width", at2560, 2, 2, WIDE, { columns: 2, cardWidth: 1214, fits: true }],
    ["two 4:3 cards at 1920 × 1080 grow past 35rem to the width", at1920, 2, 2, FOUR_THREE, { columns: 2, cardWidth: 904.31, fits: true }],
    ["two 4:3 cards at 2560 × 1080 grow until the height is used", at2560x1080, 2, 2, FOUR_THREE, { columns: 2, cardWidth: 914.67, fits: true }],
    ["four 4:3 cards at 1920 × 1080: a row of four would be too small, two columns scroll", at1920, 4, 2, FOUR_THREE, { columns: 2, cardWidth: 708.75, fits: false }],
    ["four wide cards on an ultra-wide window: one row of four instead of two rows that scroll", at3440, 4, 2, WIDE, { columns: 4, cardWidth: 809, fits: true }],
    ["seven 4:3 cards at 1280 × 960 stay in three columns and scroll", at1280, 7, 3, FOUR_THREE, { columns: 3, cardWidth: 389.33, fits: false }],
  ];
  for (const [name, size, count, columns, ratio, expected] of cases) {
    test(name, () => {
      const fit = fitGrid({ count, columns, ratio, ...size });
      assert.deepEqual({ columns: fit.columns, cardWidth: Math.round(fit.cardWidth * 100) / 100, fits: fit.fits }, expected);
    });
  }

  // [name, window, cards, the rule's columns, preview shape, grid width px]
  const widths = [
    ["the cards and the gap between them", at1280, 2, 2, WIDE, 2 * 596 + 24],
    ["a fraction of a pixel is dropped", at900, 1, 1, FOUR_THREE, 414],
    ["the rule's size where the cards scroll", at1280, 4, 2, FOUR_THREE, 2 * 560 + 24],
  ];
  for (const [name, size, count, columns, ratio, expected] of widths) {
    test(`the grid's width: ${name}`, () => {
      assert.equal(fitGrid({ count, columns, ratio, ...size }).gridWidth, expected);
    });
  }
});
