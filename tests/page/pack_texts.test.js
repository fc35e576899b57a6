"use strict";

// The pack's own texts in the player's language, in plain node: which translation a language
// picks, and when the text as written stays.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");

const { packText } = pageModules().packTexts;

describe("packText", () => {
  const option = {
    label: "Widescreen",
    description: "Fills the screen.",
    badge: "New",
    translations: {
      de: { label: "Breitbild", description: "Füllt den Bildschirm." },
      pt: { label: "Tela larga" },
      "pt-BR": { label: "Widescreen (BR)" },
      "zh-Hans": { label: "宽屏" },
      FR: { label: "Écran large", description: "   " },
    },
  };
  const cases = [
    ["the player's exact language", "de", "label", "Breitbild"],
    ["the language without its region", "de-AT", "label", "Breitbild"],
    ["the region first, where the pack gives it", "pt-BR", "label", "Widescreen (BR)"],
    ["another region falls back to the language", "pt-PT", "label", "Tela larga"],
    ["the same language for another script or region, before English", "zh-CN", "label", "宽屏"],
    ["the script, before the language alone", "zh-Hans-CN", "label", "宽屏"],
    ["a system's underscore", "pt_BR", "label", "Widescreen (BR)"],
    ["tags of any case", "fr-CA", "label", "Écran large"],
    ["a blank translation counts as none", "fr", "description", "Fills the screen."],
    ["a language the pack does not translate", "pl", "label", "Widescreen"],
    ["a text the translation does not give", "pt", "description", "Fills the screen."],
    ["a text no translation may give stays as written", "de", "badge", "New"],
    ["English, which is the text as written", "en", "label", "Widescreen"],
    ["no language at all", undefined, "label", "Widescreen"],
  ];
  for (const [name, language, key, expected] of cases) {
    test(name, () => assert.equal(packText(option, key, language), expected));
  }

  const things = [
    ["a text the thing does not have stays absent", { description: null, translations: { de: { description: "Da." } } }, "description", null],
    ["no translations", { question: "Which?" }, "question", "Which?"],
    ["translations that are not a table", { question: "Which?", translations: "de" }, "question", "Which?"],
    ["a language that is not a table", { question: "Which?", translations: { de: "Welche?" } }, "question", "Which?"],
    ["a translation that is not a text", { question: "Which?", translations: { de: { question: 3 } } }, "question", "Which?"],
    ["a thing that is no record", null, "question", undefined],
  ];
  for (const [name, thing, key, expected] of things) {
    test(name, () => assert.equal(packText(thing, key, "de"), expected));
  }
});
