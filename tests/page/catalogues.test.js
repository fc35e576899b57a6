"use strict";

// The languages' catalogues: each file in dist/lang against the English string table, how the
// page lists and loads them, and the check itself on catalogues with one fault each.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { DIST, pageFiles } = require("./page_modules");
const { catalogueFaults } = require("./catalogue_faults");
const { pseudoCatalogue, pseudoText } = require("./pseudo_language");

const strings = require(path.join(DIST, "strings.js"));
const { CODE_TO_SCANCODE } = require(path.join(DIST, "scancode.js"));

const LANG = path.join(DIST, "lang");
const catalogueFiles = () =>
  fs.existsSync(LANG)
    ? fs
        .readdirSync(LANG)
        .filter((name) => name.endsWith(".js"))
        .sort()
    : [];

describe("the catalogue check", () => {
  const cases = [
    ["a whole catalogue that is right", { app: { documentTitle: "Gallowind" }, restore: { files: { one: "1 Datei", other: "{count} Dateien" } } }, []],
    ["an empty catalogue (all English)", {}, []],
    ["a key the table lacks", { landing: { welcome: "Willkommen!" } }, ["landing.welcome: no such key in the English table"]],
    ["a group the table lacks", { extra: { a: "A" } }, ["extra: no such key in the English table"]],
    ["a text where English has a group", { landing: "Start" }, ["landing: a group of texts in English, not one here"]],
    ["a group where English has a text", { common: { ok: { text: "OK" } } }, ["common.ok: a text in English, not one here"]],
    [
      "a placeholder the English text lacks",
      { dialogs: { setKey: { title: "Taste: {label} {name}" } } },
      ["dialogs.setKey.title: placeholders {label, name}, English has {label}"],
    ],
    [
      "a placeholder left out",
      { mods: { nav: { retryNote: "Nicht angewandt" } } },
      ["mods.nav.retryNote: placeholders {}, English has {error}"],
    ],
    [
      "markup where English has none",
      { mods: { nav: { retryNote: "<b>Nicht</b> angewandt: {error}" } } },
      ["mods.nav.retryNote: markup <b> the English text does not have"],
    ],
    [
      "markup of another kind than the English text's",
      { dialogs: { restored: { body: "Zur\u00fcck vor <em>{what}</em> ({when})." } } },
      ["dialogs.restored.body: markup <em> the English text does not have"],
    ],
    ["the English text's own markup", { dialogs: { restored: { body: "Vor dem <strong>{what}</strong> vom {when}." } } }, []],
    [
      "count forms of the language, one leaving out {count}",
      { restore: { files: { one: "plik", few: "{count} pliki", many: "{count} plik\u00f3w", other: "{count} pliku" } } },
      [],
    ],
    ["a count text without other", { restore: { files: { one: "1 Datei" } } }, ['restore.files: no "other" form']],
    ["a form that is no plural form", { restore: { files: { single: "1", other: "{count}" } } }, ["restore.files.single: not a plural form"]],
    ["a plain text where English has a count text", { restore: { files: "Dateien" } }, ["restore.files: a count text in English, not one here"]],
    [
      "a count form with another placeholder",
      { restore: { files: { other: "{count} {files}" } } },
      ["restore.files.other: placeholders {files}, English has {}"],
    ],
    [
      "{count} where the English count text has none",
      { access: { progress: { value: "Frage {step} von {count}" } } },
      [],
    ],
  ];
  for (const [name, texts, expected] of cases) {
    test(name, () => {
      assert.deepEqual(catalogueFaults({ texts }, strings.WIZARD_STRINGS), expected);
    });
  }

  test("a catalogue without texts is a fault", () => {
    assert.deepEqual(catalogueFaults({ tag: "de" }, strings.WIZARD_STRINGS), ["no texts"]);
  });
});

describe("the test language", () => {
  test("fits the table, keeps placeholders and markup, and is longer and bracketed", () => {
    const catalogue = pseudoCatalogue(strings.WIZARD_STRINGS);
    assert.deepEqual(catalogueFaults(catalogue, strings.WIZARD_STRINGS), []);
    const text = pseudoText('<strong class="dialog__mono">{keyName}</strong> cannot be bound.');
    assert.match(text, /^\[<strong class="dialog__mono">\{keyName\}<\/strong> \u00e7\u00e5\u00f1\u00f1\u00f6\u0163 \u0180\u00e9 \u0180\u00f6\u00fb\u00f1\u00f0\..+\]$/);
    assert.ok(pseudoText("Reduce motion").length >= Math.round("Reduce motion".length * 1.4) + 2);
  });
});

describe("the catalogues in dist/lang", () => {
  const files = catalogueFiles();
  const listed = pageFiles().map((file) => file.name);

  test("are listed in the page's files right after strings.js, each once, and no other", () => {
    const start = listed.indexOf("strings.js") + 1;
    const langs = listed.filter((name) => name.startsWith("lang/"));
    assert.deepEqual([...langs].sort(), files.map((name) => `lang/${name}`));
    assert.deepEqual(listed.slice(start, start + langs.length), langs);
  });

  for (const name of files) {
    test(`${name}: tag, name, texts and key names`, () => {
      const catalogue = require(path.join(LANG, name));
      assert.equal(catalogue.tag, name.replace(/\.js$/, ""));
      assert.equal(typeof catalogue.name, "string");
      assert.notEqual(catalogue.name.trim(), "");
      assert.notEqual(catalogue.pseudo, true);
      assert.doesNotThrow(() => new Intl.PluralRules(catalogue.tag));
      assert.deepEqual(catalogueFaults(catalogue, strings.WIZARD_STRINGS), []);
      for (const [code, keyName] of Object.entries(catalogue.keyNames || {})) {
        assert.ok(Object.hasOwn(CODE_TO_SCANCODE, code), `${code} is no key the page can bind`);
        assert.equal(typeof keyName, "string");
        assert.notEqual(keyName.trim(), "");
      }
    });
  }
});
