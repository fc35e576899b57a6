"use strict";

// The string table and its lookups in plain node; filling the page's texts in jsdom.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { loadPage } = require("./page_harness");
const { DIST } = require("./page_modules");

const strings = require(path.join(DIST, "strings.js"));

describe("resolveString", () => {
  const cases = [
    ["app.documentTitle", "Gallowind"],
    ["landing.controls.description", "Rebind keyboard controls for Quickforge features."],
    ["mods.nav.applying", "Applying\u2026"],
    ["dialogs.reservedKey.systemBody", '<strong class="dialog__mono">{keyName}</strong> cannot be bound.'],
    ["dialogs", undefined],
    ["dialogs.setKey", undefined],
    ["dialogs.setKey.title.extra", undefined],
    ["missing.key", undefined],
    ["", undefined],
    ["toString", undefined],
    ["app.documentTitle.length", undefined],
    ["app.documentTitle.constructor.name", undefined],
    ["__proto__", undefined],
  ];
  for (const [key, expected] of cases) {
    test(`${JSON.stringify(key)} -> ${JSON.stringify(expected)}`, () => {
      assert.equal(strings.resolveString(key), expected);
    });
  }

  test("only a text path resolves, whatever else is passed", () => {
    for (const value of [undefined, null, 42, {}, ["app", "documentTitle"]]) {
      assert.equal(strings.resolveString(value), undefined);
    }
  });

  test("the table cannot be changed by the page", () => {
    assert.throws(() => {
      strings.WIZARD_STRINGS.app.documentTitle = "Other";
    }, TypeError);
    assert.equal(strings.t("app.documentTitle"), "Gallowind");
  });
});

describe("t", () => {
  const cases = [
    ["no parameters leave placeholders", ["dialogs.setKey.title"], "Set key: {label}"],
    ["an empty object leaves placeholders", ["dialogs.setKey.title", {}], "Set key: {label}"],
    ["a parameter fills its placeholder", ["dialogs.setKey.title", { label: "Quick melee" }], "Set key: Quick melee"],
    ["an undefined parameter stays as written", ["dialogs.setKey.title", { label: undefined }], "Set key: {label}"],
    ["null is turned into text", ["dialogs.setKey.title", { label: null }], "Set key: null"],
    ["numbers are turned into text", ["dialogs.setKey.title", { label: 0 }], "Set key: 0"],
    ["the empty text is a value", ["dialogs.setKey.title", { label: "" }], "Set key: "],
    ["extra parameters are ignored", ["dialogs.keyInUse.unbindOther", { label: "Crouch", other: "x" }], "Unbind Crouch"],
    [
      "values are not escaped",
      ["dialogs.bindingsSaveFailed.body", { error: "<b>disk & full</b>" }],
      "<b>disk & full</b>",
    ],
    [
      "a value that looks like a placeholder is not filled again",
      ["dialogs.keyInUse.unbindOther", { label: "{label}" }],
      "Unbind {label}",
    ],
    [
      "inherited names are not parameters",
      ["dialogs.keyInUse.unbindOther", Object.create({ label: "inherited" })],
      "Unbind {label}",
    ],
    [
      "several placeholders, some missing",
      ["dialogs.keyInUse.body", { keyName: "W", category: "QF HUD" }],
      '<strong class="dialog__mono">W</strong> is already bound to <strong>{label}</strong> (QF HUD).',
    ],
    ["a key that is not in the table comes back", ["no.such.key", { a: 1 }], "no.such.key"],
    ["a branch is not a text", ["dialogs"], "dialogs"],
  ];
  for (const [name, args, expected] of cases) {
    test(name, () => {
      assert.equal(strings.t(...args), expected);
    });
  }
});

describe("tHtml", () => {
  test("escapes every inserted value and keeps the table's own markup", () => {
    const html = strings.tHtml("dialogs.keyInUse.body", {
      keyName: "<img src=x onerror=alert(1)>",
      label: 'Fire "alt"',
      category: "A & B's",
    });
    assert.equal(
      html,
      '<strong class="dialog__mono">&lt;img src=x onerror=alert(1)&gt;</strong> is already bound to ' +
        "<strong>Fire &quot;alt&quot;</strong> (A &amp; B's).",
    );
  });

  test("shows outside text literally once inserted as HTML", async () => {
    const { window } = await loadPage();
    const error = "cannot write <controls.json> & retry";
    const holder = window.document.createElement("p");
    holder.innerHTML = window.tHtml("dialogs.bindingsSaveFailed.body", { error });
    assert.equal(holder.textContent, error);
    assert.equal(holder.children.length, 0);
  });

  test("follows the same placeholder rules as t", () => {
    assert.equal(strings.tHtml("dialogs.setKey.title"), "Set key: {label}");
    assert.equal(strings.tHtml("dialogs.setKey.title", {}), "Set key: {label}");
    assert.equal(strings.tHtml("dialogs.setKey.note"), "Esc to cancel<br />Backspace to clear");
    assert.equal(strings.tHtml("no.such.key", { a: "<" }), "no.such.key");
  });
});

describe("escapeHtml", () => {
  const cases = [
    ['<a href="x">Tom & Jerry\'s</a>', "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry's&lt;/a&gt;"],
    ["&lt;", "&amp;lt;"],
    ["plain", "plain"],
    [42, "42"],
    [null, "null"],
    [undefined, "undefined"],
  ];
  for (const [input, expected] of cases) {
    test(`${JSON.stringify(input) ?? "undefined"}`, () => {
      assert.equal(strings.escapeHtml(input), expected);
    });
  }
});

describe("applyStaticUi", () => {
  test("fills every data-ui element of the page with its text at start", async () => {
    const { window, document } = await loadPage();
    const elements = [...document.querySelectorAll("[data-ui]")];
    assert.ok(elements.length > 20);
    for (const element of elements) {
      const key = element.getAttribute("data-ui");
      const text = window.resolveString(key);
      assert.equal(typeof text, "string", `no text for ${key}`);
      assert.equal(element.textContent, text, key);
    }
    assert.equal(document.title, "Gallowind");
  });

  test("works below a given root only, keeps unknown keys and honours data-ui-html", async () => {
    const { window: page, document } = await loadPage();
    document.title = "Before";
    const outside = document.createElement("span");
    outside.setAttribute("data-ui", "common.ok");
    document.body.appendChild(outside);
    const root = document.createElement("div");
    root.setAttribute("data-ui", "common.cancel");
    root.innerHTML =
      '<span id="plain" data-ui="dialogs.setKey.note"></span>' +
      '<span id="html" data-ui="dialogs.setKey.note" data-ui-html></span>' +
      '<span id="unknown" data-ui="no.such.key">kept</span>' +
      '<span id="branch" data-ui="dialogs">kept too</span>';
    document.body.appendChild(root);

    page.applyStaticUi(root);

    assert.equal(document.getElementById("plain").textContent, "Esc to cancel<br />Backspace to clear");
    assert.equal(document.getElementById("html").innerHTML, "Esc to cancel<br>Backspace to clear");
    assert.equal(document.getElementById("unknown").textContent, "kept");
    assert.equal(document.getElementById("branch").textContent, "kept too");
    assert.equal(outside.textContent, "", "elements outside the root are left alone");
    assert.equal(root.getAttribute("data-ui"), "common.cancel");
    assert.equal(document.title, "Gallowind");
  });
});

describe("CONTROLS_LAYOUT", () => {
  test("lists the four mod-action clusters with texts and distinct action ids", () => {
    const clusters = strings.CONTROLS_LAYOUT.clusters;
    assert.deepEqual(
      Array.from(clusters, (cluster) => strings.t(cluster.titleKey)),
      ["QF Controls", "QF Camera", "QF HUD", "QF Progression"],
    );
    assert.deepEqual(
      Array.from(clusters, (cluster) => cluster.category),
      ["QF Controls", "QF Camera", "QF HUD", "QF Progression"],
      "each cluster takes the actions of the key catalogue's category of its English title",
    );
    const ids = clusters.flatMap((cluster) => cluster.actionIds);
    assert.equal(new Set(ids).size, ids.length);
    assert.deepEqual(Array.from(clusters[1].actionIds), ["mouse_toggle", "fp_toggle"]);
    assert.equal(clusters[0].actionIds[0], "alt_fire");
    assert.equal(clusters[0].actionIds.at(-1), "crouch");
  });
});

// Other languages: the catalogues below stand in for the page's files in dist/lang.
describe("languages", () => {
  const { pseudoCatalogue, PSEUDO_TAG } = require("./pseudo_language");
  const FIXTURES = {
    de: {
      tag: "de",
      name: "Deutsch",
      texts: {
        common: { ok: "OK", cancel: "Abbrechen" },
        dialogs: {
          setKey: { title: "Taste festlegen: {label}" },
          keyInUse: { body: '<strong class="dialog__mono">{keyName}</strong> ist schon <strong>{label}</strong> ({category}) zugewiesen.' },
        },
        restore: { files: { one: "1 Datei", other: "{count} Dateien" } },
        // A text where the table has a group, and a group where it has a text: English stays.
        landing: { mods: "Mods", exit: { text: "Beenden" } },
      },
      keyNames: { ControlLeft: "Strg links", Delete: "Entf" },
    },
    pl: {
      tag: "pl",
      name: "Polski",
      texts: { restore: { files: { one: "1 plik", few: "{count} pliki", many: "{count} plik\u00f3w", other: "{count} pliku" } } },
    },
    // No count text of its own: the English one with English rules.
    ru: { tag: "ru", name: "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", texts: {} },
    "pt-BR": { tag: "pt-BR", name: "Portugu\u00eas (Brasil)", texts: {} },
    "zh-CN": { tag: "zh-CN", name: "\u7b80\u4f53\u4e2d\u6587", texts: {} },
  };
  const withCatalogues = (body) => () => {
    const before = globalThis.WIZARD_CATALOGUES;
    globalThis.WIZARD_CATALOGUES = { ...FIXTURES, [PSEUDO_TAG]: pseudoCatalogue(strings.WIZARD_STRINGS) };
    try {
      body();
    } finally {
      strings.setLanguage("en");
      globalThis.WIZARD_CATALOGUES = before;
    }
  };

  test(
    "each key in the language in effect, English where the catalogue has none of its kind",
    withCatalogues(() => {
      const cases = [
        ["en", "common.cancel", undefined, "Cancel"],
        ["de", "common.cancel", undefined, "Abbrechen"],
        ["de", "common.save", undefined, "Save"],
        ["de", "dialogs.setKey.title", { label: "Ducken" }, "Taste festlegen: Ducken"],
        ["de", "dialogs.setKey.title", undefined, "Taste festlegen: {label}"],
        ["de", "landing.mods.title", undefined, "Mod wizard"],
        ["de", "landing.exit", undefined, "Exit"],
        ["de", "landing.mods", undefined, "landing.mods"],
        ["de", "no.such.key", undefined, "no.such.key"],
        ["ru", "common.cancel", undefined, "Cancel"],
        ["xx", "common.cancel", undefined, "Cancel"],
      ];
      for (const [language, key, params, expected] of cases) {
        strings.setLanguage(language);
        assert.equal(strings.t(key, params), expected, `${language} ${key}`);
      }
    }),
  );

  test(
    "a translated text inserted as HTML escapes its values and keeps its own markup",
    withCatalogues(() => {
      strings.setLanguage("de");
      assert.equal(
        strings.tHtml("dialogs.keyInUse.body", { keyName: "<W>", label: "A & B", category: "HUD" }),
        '<strong class="dialog__mono">&lt;W&gt;</strong> ist schon <strong>A &amp; B</strong> (HUD) zugewiesen.',
      );
    }),
  );

  test(
    "count texts take the form the language's rules give the count",
    withCatalogues(() => {
      const cases = [
        ["en", 1, "1 file"],
        ["en", 0, "0 files"],
        ["en", 11, "11 files"],
        ["de", 1, "1 Datei"],
        ["de", 2, "2 Dateien"],
        ["pl", 1, "1 plik"],
        ["pl", 3, "3 pliki"],
        ["pl", 22, "22 pliki"],
        ["pl", 5, "5 plik\u00f3w"],
        ["pl", 12, "12 plik\u00f3w"],
        ["pl", 1.5, "1,5 pliku"],
        ["en", 1200, "1,200 files"],
        ["de", 1200, "1.200 Dateien"],
        ["ru", 1, "1 file"],
        ["ru", 21, "21 files"],
        ["de", undefined, "{count} Dateien"],
        ["de", "1", "1 Dateien"],
      ];
      for (const [language, count, expected] of cases) {
        strings.setLanguage(language);
        assert.equal(strings.t("restore.files", { count }), expected, `${language} ${count}`);
      }
      assert.equal(strings.resolveString("restore.files"), undefined, "a count text is no plain text");
    }),
  );

  test(
    "the language chosen from the player's pick and the system's list",
    withCatalogues(() => {
      const cases = [
        [[], "en"],
        [[null, "de_DE.UTF-8"], "de"],
        [["pl", "de"], "pl"],
        [["fr", "de"], "de"],
        [["pt_BR.UTF-8"], "pt-BR"],
        [["pt-br"], "pt-BR"],
        [["zh_CN.UTF-8"], "zh-CN"],
        [["de_AT@euro"], "de"],
        [["pt_PT"], "en"],
        [["C", "de"], "en"],
        [["POSIX"], "en"],
        [["en_GB", "de"], "en"],
        [["", "  ", 42, "ru_RU.KOI8-R"], "ru"],
        [[PSEUDO_TAG], "en"],
        ["de", "en"],
      ];
      for (const [wanted, expected] of cases) {
        assert.equal(strings.chooseLanguage(wanted), expected, JSON.stringify(wanted));
      }
    }),
  );

  test(
    "the languages a player can pick, each in its own name, without the tests' own",
    withCatalogues(() => {
      assert.deepEqual(
        strings.languages().map((language) => language.name),
        ["English", "Deutsch", "Polski", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "Portugu\u00eas (Brasil)", "\u7b80\u4f53\u4e2d\u6587"],
      );
      assert.equal(strings.setLanguage(PSEUDO_TAG), PSEUDO_TAG, "the tests can still put it in effect");
    }),
  );

  test(
    "key caps show the names the language's keyboards print",
    withCatalogues(() => {
      const { codeDisplayName, scancodeDisplayName } = require(path.join(DIST, "scancode.js"));
      const cases = [
        ["en", "ControlLeft", "Left Ctrl"],
        ["de", "ControlLeft", "Strg links"],
        ["de", "Delete", "Entf"],
        ["de", "ShiftLeft", "Left Shift"],
        ["de", "KeyQ", "Q"],
        ["pl", "ControlLeft", "Left Ctrl"],
      ];
      for (const [language, code, expected] of cases) {
        strings.setLanguage(language);
        assert.equal(codeDisplayName(code), expected, `${language} ${code}`);
      }
      strings.setLanguage("de");
      assert.equal(scancodeDisplayName(76), "Entf");
      assert.equal(scancodeDisplayName(0), "Unbound");
    }),
  );

  test("switching tells the page once per change and sets the document's language", async () => {
    const { window, document } = await loadPage();
    window.WIZARD_CATALOGUES = { de: FIXTURES.de };
    const heard = [];
    document.addEventListener("tunewright:language", (event) => heard.push(event.detail.language));
    const cases = [
      ["de", "de"],
      ["de", "de"],
      ["xx", "en"],
      ["en", "en"],
      ["de", "de"],
    ];
    for (const [asked, expected] of cases) {
      assert.equal(window.setLanguage(asked), expected);
      assert.equal(window.currentLanguage(), expected);
      assert.equal(document.documentElement.lang, expected);
    }
    assert.deepEqual(heard, ["de", "en", "de"]);
  });
});
