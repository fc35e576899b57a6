"use strict";

// A made-up language for the tests alone: every text of the string table accented, about 40%
// longer and in brackets, so a screen shows where a text is cut, where a layout cannot grow, and
// any English left where the table has a key. Placeholders, markup and entities stay as they are.

const PSEUDO_TAG = "en-XA";

const ACCENTED = {
  a: "\u00e5", b: "\u0180", c: "\u00e7", d: "\u00f0", e: "\u00e9", f: "\u0192", g: "\u011d", h: "\u0125",
  i: "\u00ee", j: "\u0135", k: "\u0137", l: "\u013c", m: "\u0271", n: "\u00f1", o: "\u00f6", p: "\u00fe",
  r: "\u0155", s: "\u0161", t: "\u0163", u: "\u00fb", w: "\u0175", y: "\u00fd", z: "\u017e",
  A: "\u00c5", B: "\u0181", C: "\u00c7", D: "\u00d0", E: "\u00c9", G: "\u011c", H: "\u0124", I: "\u00ce",
  K: "\u0136", L: "\u013b", N: "\u00d1", O: "\u00d6", R: "\u0154", S: "\u0160", T: "\u0162", U: "\u00db",
  W: "\u0174", Y: "\u00dd", Z: "\u017d",
};
const FILLER = " \u0142\u00f6\u0155\u00e9\u0271 \u00ee\u00fe\u0161\u00fb\u0271 \u00f0\u00f6\u013c\u00f6\u0155";

// What is not words: placeholders, tags and entities.
const KEPT = /(\{\w+\}|<[^>]*>|&[#\w]+;)/;

function accent(text) {
  return [...text].map((letter) => ACCENTED[letter] || letter).join("");
}

function pseudoText(text) {
  const words = text
    .split(KEPT)
    .filter((piece) => !KEPT.test(piece))
    .join("");
  const extra = Math.ceil(words.length * 0.4);
  const padding = FILLER.repeat(Math.ceil(extra / FILLER.length) + 1).slice(0, extra);
  const body = text
    .split(KEPT)
    .map((piece) => (KEPT.test(piece) ? piece : accent(piece)))
    .join("");
  return `[${body}${padding}]`;
}

function pseudoTexts(node) {
  if (typeof node === "string") return pseudoText(node);
  const out = {};
  for (const [key, value] of Object.entries(node)) out[key] = pseudoTexts(value);
  return out;
}

// The catalogue of the made-up language for `strings` (the page's WIZARD_STRINGS).
function pseudoCatalogue(strings) {
  return { tag: PSEUDO_TAG, name: "Pseudo", pseudo: true, texts: pseudoTexts(strings), keyNames: {} };
}

module.exports = { PSEUDO_TAG, pseudoCatalogue, pseudoText };
