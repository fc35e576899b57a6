"use strict";

// The window's language at start and the landing screen's switch, with a small Dutch catalogue
// beside the page's own files (none of them Dutch), so that the texts are the test's own.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { loadPage, settle } = require("./page_harness");
const { DIST } = require("./page_modules");
const { pseudoCatalogue, PSEUDO_TAG } = require("./pseudo_language");

const DUTCH = Object.freeze({
  tag: "nl",
  name: "Nederlands",
  texts: {
    landing: {
      welcomeTitle: "Welkom!",
      exit: "Afsluiten",
      interrupted: { text: "Je laatste opslag is niet afgemaakt ({what}, {when})." },
      language: { button: "Taal: {name}", title: "Taal" },
    },
    restore: { commands: { saveKeybinds: "Toetsen opgeslagen" } },
    gamepad: { hints: { move: "Verplaatsen" } },
  },
  keyNames: {},
});

const INTERRUPTED = Object.freeze({
  id: "2026-12-15T08-30-00.000Z",
  command: "save_keybinds",
  created: "2026-12-15T08:30:00Z",
  outcome: "interrupted",
  files: [{ path: "quickforge/controls.json", existed: true, size: 10, sha256: "cc" }],
});

function start({ settings, save, listBackups } = {}) {
  return loadPage({
    beforeScripts: (window) => {
      window.WIZARD_CATALOGUES = { nl: DUTCH, [PSEUDO_TAG]: pseudoCatalogue({ landing: { exit: "Exit" } }) };
    },
    commands: {
      ...(settings === undefined ? {} : { load_settings: settings }),
      ...(save === undefined ? {} : { save_settings: save }),
      ...(listBackups === undefined ? {} : { list_backups: listBackups }),
    },
  });
}

const landingTexts = (document) => ({
  lang: document.documentElement.lang,
  title: document.querySelector(".landing-card__title").textContent,
  exit: document.getElementById("landing-exit-button").textContent,
  switch: document.getElementById("landing-language-button").textContent,
  switchName: document.getElementById("landing-language-button").getAttribute("aria-label"),
});

const ENGLISH = { lang: "en", title: "Welcome!", exit: "Exit", switch: "English", switchName: "Language: English" };
const NEDERLANDS = { lang: "nl", title: "Welkom!", exit: "Afsluiten", switch: "Nederlands", switchName: "Taal: Nederlands" };

describe("the language at start", () => {
  const cases = [
    ["nothing picked, a Dutch system", { language: null, reduceMotion: null, systemLanguages: ["nl-NL", "nl"] }, NEDERLANDS],
    ["nothing picked, a system without a catalogue", { language: null, reduceMotion: null, systemLanguages: ["sv-SE", "sv"] }, ENGLISH],
    ["English picked on a Dutch system", { language: "en", reduceMotion: null, systemLanguages: ["nl-NL", "nl"] }, ENGLISH],
    ["Dutch picked on an English system", { language: "nl", reduceMotion: null, systemLanguages: ["en"] }, NEDERLANDS],
    ["a pick without a catalogue, then the system's", { language: "sv", reduceMotion: null, systemLanguages: ["nl"] }, NEDERLANDS],
    ["a reply without a list", { language: null }, ENGLISH],
  ];
  for (const [name, settings, expected] of cases) {
    test(name, async () => {
      const { document } = await start({ settings: () => settings });
      assert.deepEqual(landingTexts(document), expected);
    });
  }

  test("a back end that cannot answer starts in English, and the landing screen still comes", async () => {
    const { document } = await start({ settings: () => Promise.reject("no settings") });
    assert.deepEqual(landingTexts(document), ENGLISH);
    assert.ok(document.body.classList.contains("screen-landing"));
  });
});

describe("the language switch", () => {
  const dialogButtons = (document) =>
    [...document.querySelectorAll("#dialog-actions button")].map((button) => [button.textContent, button.lang || null]);

  test("lists every language in its own name, without the tests' own, the one in effect focused", async () => {
    const { document } = await start({ settings: () => ({ language: "nl", reduceMotion: null, systemLanguages: [] }) });
    document.getElementById("landing-language-button").click();
    assert.equal(document.getElementById("dialog-title").textContent, "Taal");
    const shipped = fs
      .readdirSync(path.join(DIST, "lang"))
      .map((file) => require(path.join(DIST, "lang", file)))
      .map((catalogue) => [catalogue.name, catalogue.tag]);
    const buttons = dialogButtons(document);
    assert.deepEqual(buttons[0], ["English", "en"]);
    assert.deepEqual(buttons.slice(1, -1).sort(), [...shipped, ["Nederlands", "nl"]].sort());
    assert.deepEqual(buttons.at(-1), ["Cancel", null]);
    assert.equal(document.activeElement.textContent, "Nederlands");
  });

  test("a pick changes every text at once and is kept", async () => {
    const saved = [];
    const { window, document, bridge } = await start({
      settings: () => ({ language: null, reduceMotion: null, systemLanguages: ["nl"] }),
      save: (args) => {
        saved.push(args);
        return { ok: true };
      },
      listBackups: () => [INTERRUPTED],
    });
    window.Tunewright.inputMode.use("gamepad");
    const shown = () => ({
      ...landingTexts(document),
      // The time as the language writes it is the backup sets' own test.
      notice: document.getElementById("landing-interrupted-text").textContent.replace(/\(([^,()]+), [^()]+\)/, "($1, WHEN)"),
      hint: document.querySelector(".gamepad-hints__item span:last-child").textContent,
    });
    assert.deepEqual(shown(), {
      ...NEDERLANDS,
      notice: "Je laatste opslag is niet afgemaakt (Toetsen opgeslagen, WHEN).",
      hint: "Verplaatsen",
    });

    document.getElementById("landing-language-button").focus();
    document.getElementById("landing-language-button").click();
    [...document.querySelectorAll("#dialog-actions button")].find((button) => button.textContent === "English").click();
    await settle();
    assert.deepEqual(shown(), {
      ...ENGLISH,
      notice: "Your last save did not finish (Keyboard controls save, WHEN), so some files may hold only part of it.",
      hint: "Move",
    });
    assert.deepEqual(JSON.parse(JSON.stringify(saved)), [{ language: "en" }]);
    assert.equal(document.activeElement.id, "landing-language-button", "the focus goes back to the switch");
    assert.ok(bridge.calls.some((call) => call.name === "invoke" && call.args[0] === "save_settings"));
  });

  test("the language in effect picked again changes and keeps nothing", async () => {
    const saved = [];
    const { document } = await start({ save: (args) => saved.push(args) });
    document.getElementById("landing-language-button").click();
    document.querySelector("#dialog-actions button").click();
    await settle();
    assert.deepEqual(saved, []);
    assert.deepEqual(landingTexts(document), ENGLISH);
  });

  test("a pick that cannot be kept is still used, and the player is told why", async () => {
    const { document } = await start({ save: () => Promise.reject("quickforge/settings.json: Permission denied") });
    document.getElementById("landing-language-button").click();
    [...document.querySelectorAll("#dialog-actions button")].find((button) => button.textContent === "Nederlands").click();
    await settle();
    assert.deepEqual(landingTexts(document), NEDERLANDS);
    assert.equal(
      document.getElementById("dialog-body").textContent,
      "Nederlands is used now, but it could not be kept for the next start: quickforge/settings.json: Permission denied",
    );
  });
});
