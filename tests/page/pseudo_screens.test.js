"use strict";

// Every screen in the tests' made-up language: any text of the string table still shown in
// English is a text the page draws without its key (or draws once and never again).

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { loadPage, settle } = require("./page_harness");
const { DIST } = require("./page_modules");
const { openWizard } = require("./wizard_fixture");
const { openControls } = require("./controls_fixture");
const { pseudoCatalogue, PSEUDO_TAG } = require("./pseudo_language");

const { WIZARD_STRINGS } = require(path.join(DIST, "strings.js"));

// The table's whole texts, without placeholders or markup, as a screen would show them.
function englishTexts(node, out = new Set()) {
  if (typeof node === "string") {
    if (!/[{<]/.test(node) && /[a-z]{2}/i.test(node)) out.add(node.trim());
  } else {
    for (const value of Object.values(node)) englishTexts(value, out);
  }
  return out;
}
const ENGLISH = englishTexts(WIZARD_STRINGS);
// Names that are the same in every language: the product's and the game's.
for (const name of ["Gallowind"]) ENGLISH.delete(name);

// The made-up language as one the player could pick, and picked.
const inPseudo = {
  beforeScripts: (window) => {
    window.WIZARD_CATALOGUES = { [PSEUDO_TAG]: { ...pseudoCatalogue(WIZARD_STRINGS), pseudo: false } };
  },
  commands: { load_settings: () => ({ language: PSEUDO_TAG, reduceMotion: null, systemLanguages: [] }) },
};

// The English texts among the shown screen's texts, its attributes that are read out, and the
// hint bar's.
function englishLeft(document) {
  const shown = document.querySelector(".screen[aria-hidden='false']:not(#screen-dialog)");
  const found = [];
  for (const scope of [shown, document.getElementById("gamepad-hints")]) {
    const walker = document.createTreeWalker(scope, 4 /* text nodes */);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent.trim();
      if (ENGLISH.has(text)) found.push(text);
    }
    for (const element of scope.querySelectorAll("[aria-label], [title]")) {
      for (const name of ["aria-label", "title"]) {
        const value = (element.getAttribute(name) || "").trim();
        if (ENGLISH.has(value)) found.push(`${name}=${value}`);
      }
    }
  }
  return [...new Set(found)];
}

describe("the screens in the tests' language", () => {
  const screens = [
    ["the landing screen", () => loadPage(inPseudo)],
    ["a wizard step", () => openWizard(undefined, inPseudo)],
    ["the controls screen", () => openControls(undefined, inPseudo)],
    [
      "the restore list",
      async () => {
        const page = await loadPage({
          ...inPseudo,
          commands: {
            ...inPseudo.commands,
            list_backups: () => [
              {
                id: "2026-12-15T08-30-00.000Z",
                command: "save_keybinds",
                created: "2026-12-15T08:30:00Z",
                outcome: "interrupted",
                files: [{ path: "quickforge/controls.json", existed: true, size: 10, sha256: "cc" }],
              },
            ],
          },
        });
        page.document.getElementById("landing-restore-button").click();
        await settle();
        return page;
      },
    ],
  ];
  test("the check finds the texts of a screen shown in English", async () => {
    const { document } = await loadPage();
    const left = englishLeft(document);
    for (const text of ["Welcome!", "Mod wizard", "Exit", "Reduce motion"]) assert.ok(left.includes(text), text);
  });

  for (const [name, open] of screens) {
    test(`${name}: no text of the table left in English`, async () => {
      const { window, document } = await open();
      window.Tunewright.inputMode.use("gamepad");
      assert.equal(document.documentElement.lang, PSEUDO_TAG);
      assert.deepEqual(englishLeft(document), []);
    });
  }
});
