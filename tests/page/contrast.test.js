"use strict";

// The style sheet's colours and sizes as players read them: every text colour against every
// face it is set on reaches 4.5:1 (WCAG AA), the card focus ring reaches 3:1 against the face
// around it, and no text is smaller than the sheet's small size. Read from dist/style.css itself,
// so a colour changed there is judged here.

const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");

const SHEET = fs.readFileSync(path.join(__dirname, "..", "..", "dist", "style.css"), "utf8");

// The sheet's rules, those inside @media blocks included: each a list of selectors and a map of
// its declarations.
function parseRules(text) {
  const rules = [];
  const body = text.replace(/\/\*[\s\S]*?\*\//g, "");
  const walk = (chunk) => {
    let at = 0;
    while (at < chunk.length) {
      const open = chunk.indexOf("{", at);
      if (open < 0) break;
      const head = chunk.slice(at, open).trim();
      let depth = 1;
      let close = open + 1;
      for (; close < chunk.length && depth > 0; close++) {
        if (chunk[close] === "{") depth++;
        else if (chunk[close] === "}") depth--;
      }
      const inner = chunk.slice(open + 1, close - 1);
      if (head.startsWith("@")) walk(inner);
      else {
        const declarations = new Map();
        for (const part of inner.split(";")) {
          const colon = part.indexOf(":");
          if (colon > 0) declarations.set(part.slice(0, colon).trim(), part.slice(colon + 1).trim());
        }
        rules.push({ selectors: head.split(",").map((s) => s.trim().replace(/\s+/g, " ")), declarations });
      }
      at = close;
    }
  };
  walk(body);
  return rules;
}

const RULES = parseRules(SHEET);
const ROOT = RULES.find((rule) => rule.selectors.includes(":root")).declarations;

function resolve(value) {
  let out = value;
  for (let i = 0; i < 10 && out.includes("var("); i++)
    out = out.replace(/var\((--[\w-]+)\)/g, (_, name) => {
      assert.ok(ROOT.has(name), `${name} is not a custom property of :root`);
      return ROOT.get(name);
    });
  return out;
}

// A declaration of the one rule that names `selector` (as one of its selectors) and declares
// `property`.
function declared(selector, properties) {
  for (const rule of RULES) {
    if (!rule.selectors.includes(selector)) continue;
    for (const property of properties) if (rule.declarations.has(property)) return resolve(rule.declarations.get(property));
  }
  assert.fail(`no rule for ${selector} declares ${properties.join(" or ")}`);
}

// Every colour a value names (a gradient names several): [r, g, b] each 0 to 255.
function colours(value) {
  const found = [];
  for (const [hex] of value.matchAll(/#[0-9a-f]{3,6}\b/gi)) {
    const digits = hex.length === 4 ? [...hex.slice(1)].map((c) => c + c).join("") : hex.slice(1);
    found.push([0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16)));
  }
  assert.ok(found.length > 0, `no colour in ${value}`);
  return found;
}

function luminance([r, g, b]) {
  const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

const textColour = (selector) => colours(declared(selector, ["color"]))[0];
const faceColours = (selector) => colours(declared(selector, ["background", "background-color"]));

// [selector of the text, selectors of the faces it is shown on]. The face is the nearest rule
// that paints a background under the text on screen.
const SUNKEN = ".bevel-sunken";
const PAIRS = [
  ["body", ["body", ".bevel-raised", SUNKEN, ".bevel-framed", ".controls-screen__footer", ".action-row--conflict", ".landing-card__interrupted", ".option-card--selected", ".keycap--armed"]],
  [".btn, .choice-btn", [".btn, .choice-btn"]],
  [".choice-btn__title", [".btn, .choice-btn"]],
  [".choice-btn__desc", [".btn, .choice-btn"]],
  [".badge", [".badge"]],
  [".eyebrow", [".bevel-raised", ".controls-screen"]],
  [".landing-card__lead", [".bevel-raised"]],
  [".landing-card__note", [".bevel-raised"]],
  [".landing-card__version", [".bevel-raised"]],
  [".error-list > li", [".error-card"]],
  [".error-folders", [".error-card"]],
  [".controls-screen__lead", [".controls-screen"]],
  [".controls-panel__desc", [SUNKEN]],
  [".controls-screen__retry-note", [".controls-screen__footer"]],
  [".controls-dirty", [".controls-screen__footer"]],
  [".actions-cluster__heading", [SUNKEN]],
  [".actions-cluster__note", [SUNKEN]],
  [".action-row--inactive .action-row__label", [SUNKEN, ".action-row--conflict"]],
  [".keycap", [".keycap", ".keycap--armed"]],
  [".keycap--empty", [".keycap--empty"]],
  [".keycap--fixed", [".keycap--fixed"]],
  [".option-card", [".option-card", ".option-card--selected"]],
  [".option-card__label", [".option-card", ".option-card--selected"]],
  [".option-card__description", [".option-card", ".option-card--selected"]],
  [".option-card__current", [".badge"]],
  [".dialog__title-bar", [".dialog__title-bar"]],
  [".dialog__body > p", [".bevel-framed"]],
  [".dialog__body > p + p", [".bevel-framed"]],
  [".dialog__body > .dialog__hint", [".bevel-framed"]],
  [".dialog__body > .dialog__note", [".bevel-framed"]],
  ["body.input-gamepad .gamepad-hints", ["body.input-gamepad .gamepad-hints"]],
  [".gamepad-hints__button", [".gamepad-hints__button"]],
  [".backup-row__outcome--warn", [SUNKEN]],
  [".backup-list__empty", [SUNKEN]],
  [".landing-card__interrupted-text", [".landing-card__interrupted"]],
  [".remembered-line", [".controls-screen"]],
  [".review-file__mod", [SUNKEN]],
  [".review-file__name", [SUNKEN]],
  [".review-file__unchanged", [SUNKEN]],
  [".review-row__before", [SUNKEN]],
  [".review-row__source", [SUNKEN]],
  [".review-list__empty", [SUNKEN]],
];

// Text colours the pairs above leave out, each with the reason.
const EXEMPT = new Map([
  [".btn:disabled", "a disabled button's text: WCAG sets no contrast for inactive controls"],
]);

// A rule names its selectors one by one; a pair may name a rule by its whole selector list.
const firstSelector = (selector) => selector.split(",")[0].trim();

test("every text colour reads at 4.5:1 or more on each face it is shown on", () => {
  const low = [];
  for (const [text, faces] of PAIRS) {
    const ink = textColour(firstSelector(text));
    for (const face of faces)
      for (const paint of faceColours(firstSelector(face))) {
        const ratio = contrast(ink, paint);
        if (ratio < 4.5) low.push(`${text} on ${face}: ${ratio.toFixed(2)}:1`);
      }
  }
  assert.deepEqual(low, []);
});

test("every rule that sets a text colour is judged above or exempt with a reason", () => {
  const judged = new Set(PAIRS.flatMap(([text]) => text.split(",").map((s) => s.trim())));
  const unjudged = RULES.filter((rule) => rule.declarations.has("color"))
    .flatMap((rule) => rule.selectors)
    .filter((selector) => !judged.has(selector) && !EXEMPT.has(selector));
  assert.deepEqual(unjudged, []);
});

test("the card focus ring is a solid ring of 4px or more at 3:1 against the face around it", () => {
  const outline = declared("body.input-keys .option-card:focus", ["outline"]);
  const [width, style] = outline.split(/\s+/);
  const px = width.endsWith("rem") ? parseFloat(width) * 16 : parseFloat(width);
  assert.ok(px >= 4, `the ring is ${width} wide`);
  assert.equal(style, "solid");
  const ring = colours(outline)[0];
  // It is drawn away from the card, over the screen's face; the card's own outer frame is the
  // nearest colour inside it.
  for (const around of [faceColours(".controls-screen")[0], colours(ROOT.get("--pal-frame-border"))[0]]) {
    const ratio = contrast(ring, around);
    assert.ok(ratio >= 3, `ring ${outline} against ${around}: ${ratio.toFixed(2)}:1`);
  }
});

// The smallest size a text may have: body text is at least 1rem (16px at 1280 × 960), small
// labels at least 0.875rem. The key caps' size shrinks a long key's name to fit its cell and is
// capped at the body size.
test("no text is set smaller than the small size, and body text is 16px at 1280 × 960", () => {
  const rem = (value) => {
    const m = /^([\d.]+)rem$/.exec(resolve(value));
    return m ? parseFloat(m[1]) : null;
  };
  assert.equal(rem("var(--font-size-body)"), 1);
  assert.equal(declared("body", ["font-size"]), resolve("var(--font-size-body)"));
  const small = [];
  for (const rule of RULES) {
    const size = rule.declarations.get("font-size");
    if (size === undefined || rule.selectors.includes("html") || size.startsWith("min(var(--font-size-body)")) continue;
    const value = rem(size);
    if (value === null || value < 0.875) small.push(`${rule.selectors.join(", ")}: ${size}`);
  }
  assert.deepEqual(small, []);
  for (const body of [".option-card__description", ".choice-btn__desc", ".controls-screen__lead", ".action-row", ".dialog__body > p"])
    assert.ok(rem(declared(body, ["font-size"])) >= 1, `${body} is below 1rem`);
});
