// The geometry of the wizard's card grid: how many columns a step's cards take and how wide they
// may be, for the window they are shown in. Plain functions of counts and sizes; wizard_cards.js
// measures the page and applies what they give.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  // How much smaller than the rule's size cards may get so that a step fits without scrolling.
  const SMALLEST_FIT = 0.75;
  const CARD_MAX_REM = 35;
  const ONE_CARD_MAX_REM = 28;
  // A preview's width over its height, by its frame (previews.js); wide unless cropped to 4:3.
  const PREVIEW_RATIO = Object.freeze({ "preview-thumb--crop": 4 / 3 });
  const WIDE_RATIO = 16 / 9;

  const hasOwn = (object, key) => Object.prototype.hasOwnProperty.call(object, key);

  // The columns the rule gives `cardCount` cards in a body `width` pixels wide.
  function ruleColumns(cardCount, width) {
    if (cardCount <= 1) return 1;
    if (cardCount === 2) return 2;
    if (cardCount === 3) return width >= 640 ? 3 : 2;
    if (cardCount === 4) return 2;
    return width >= 900 ? 3 : 2;
  }

  // The widest card the rule allows, in rem: a card alone is kept narrower than cards side by side.
  const cardMaxRem = (columns) => (columns <= 1 ? ONE_CARD_MAX_REM : CARD_MAX_REM);

  // The grid's largest width under the rule, as a style sheet length (the gap is the style
  // sheet's own).
  function ruleMaxWidth(columns) {
    if (columns <= 1) return `${cardMaxRem(columns)}rem`;
    return `min(100%, calc(${columns} * ${cardMaxRem(columns)}rem + ${columns - 1} * var(--options-gap)))`;
  }

  // The width over the height of the previews framed by `frames` (a card preview's class names).
  function previewRatio(frames) {
    const frame = [...frames].find((name) => hasOwn(PREVIEW_RATIO, name));
    return frame === undefined ? WIDE_RATIO : PREVIEW_RATIO[frame];
  }

  // The columns, the card width (px) and the grid's width (px) for `count` cards in a body of
  // `width` × `height` (inside its padding), `gap` apart. `columns` is what the step's rule asks
  // for; the card width that rule allows follows from it and `rem`, the pixels to the rem.
  // `extra` is the height of a card besides its preview and `ratio` the preview's width over its
  // height.
  //
  // The cards take the largest size at which all of them fit without scrolling: past the rule's
  // size where the body has the height (a large display), and with more columns only where that
  // gives larger cards. Where fitting would make them much smaller than the rule's size (many
  // cards, a short window), the rule's columns and size stay and the body scrolls (`fits` false).
  function fitGrid({ count, columns, width, height, gap, rem, extra, ratio }) {
    const cardMax = cardMaxRem(columns) * rem;
    const fitting = (cols) => {
      const rows = Math.ceil(count / cols);
      const byWidth = (width - (cols - 1) * gap) / cols;
      const byHeight = ((height - (rows - 1) * gap) / rows - extra) * ratio;
      return { columns: cols, cardWidth: Math.max(0, Math.min(byWidth, byHeight)), fits: true };
    };
    let best = fitting(columns);
    for (let cols = columns + 1; cols <= count; cols++) {
      const candidate = fitting(cols);
      if (candidate.cardWidth > best.cardWidth) best = candidate;
    }
    const ruled = Math.max(0, Math.min((width - (columns - 1) * gap) / columns, cardMax));
    const chosen = best.cardWidth > 0 && best.cardWidth >= ruled * SMALLEST_FIT ? best : { columns, cardWidth: ruled, fits: false };
    return { ...chosen, gridWidth: Math.floor(chosen.cardWidth * chosen.columns + gap * (chosen.columns - 1)) };
  }

  page.cardGrid = Object.freeze({ ruleColumns, ruleMaxWidth, previewRatio, fitGrid });
  if (typeof module === "object" && module.exports) module.exports = page.cardGrid;
})(typeof window !== "undefined" ? window : globalThis);
