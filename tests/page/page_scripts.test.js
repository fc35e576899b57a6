"use strict";

// The page's scripts as a whole: what each one publishes, that each calls only scripts loaded
// before it, and that the architecture's table of page files says what they are.

const { test, describe, before } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { loadPage } = require("./page_harness");
const { DIST, pageFiles } = require("./page_modules");

const ARCHITECTURE = path.join(__dirname, "..", "..", "docs", "architecture.md");

const scripts = () =>
  pageFiles()
    .map((file) => file.name)
    .filter((name) => name.endsWith(".js"));
// A use of a namespace: page.<name> (page being the script's name for window.Tunewright) or
// Tunewright.<name>.
const NAMESPACE_USE = /\b(?:page|Tunewright)\s*\.\s*(\w+)/g;
const camel = (file) => file.replace(/\.js$/, "").replace(/_(\w)/g, (_, letter) => letter.toUpperCase());

// A script's code without its comments: whole comment lines, and comments after code that start
// with " // ". What a comment names is no call.
function codeOf(name) {
  return fs
    .readFileSync(path.join(DIST, name), "utf8")
    .split("\n")
    .filter((line) => !/^\s*\/\//.test(line))
    .map((line) => line.replace(/\s\/\/\s.*$/, ""))
    .join("\n");
}

// The rows of the architecture's table of page files: file -> what it owns.
function architectureTable() {
  const rows = new Map();
  for (const line of fs.readFileSync(ARCHITECTURE, "utf8").split("\n")) {
    const row = /^\| `([a-z_]+\.js)` \| (.+) \|$/.exec(line);
    if (row) {
      assert.equal(rows.has(row[1]), false, `${row[1]} has two rows`);
      rows.set(row[1], row[2]);
    }
  }
  return rows;
}

// What each script added to the window as the page loads them in order: its new globals and its
// new namespaces under Tunewright; and the members of every namespace.
let published;
let members;
before(async () => {
  published = new Map();
  members = new Map();
  let globals = null;
  let namespaces = [];
  await loadPage({
    beforeScripts: (window) => {
      globals = new Set(Object.getOwnPropertyNames(window));
    },
    afterScript: (window, src) => {
      const nowGlobals = Object.getOwnPropertyNames(window);
      const nowNamespaces = Object.keys(window.Tunewright || {});
      published.set(src, {
        globals: nowGlobals.filter((name) => !globals.has(name)).sort(),
        namespaces: nowNamespaces.filter((name) => !namespaces.includes(name)),
      });
      globals = new Set(nowGlobals);
      namespaces = nowNamespaces;
      for (const namespace of published.get(src).namespaces) members.set(namespace, Object.keys(window.Tunewright[namespace]));
    },
  });
});

describe("what each script publishes", () => {
  // The two tables every other script reads as plain globals, and the start, which only runs.
  const OWN_GLOBALS = {
    "strings.js": [
      "CONTROLS_LAYOUT",
      "WIZARD_CATALOGUES",
      "WIZARD_STRINGS",
      "applyStaticUi",
      "chooseLanguage",
      "currentLanguage",
      "escapeHtml",
      "keyNameIn",
      "languages",
      "resolveString",
      "setLanguage",
      "t",
      "tHtml",
    ],
    "scancode.js": ["CODE_TO_SCANCODE", "SCANCODE_TO_CODE", "codeDisplayName", "codeToScancode", "scancodeDisplayName"],
    "app.js": [],
  };

  test("the page loads every script it lists", () => {
    assert.deepEqual([...published.keys()], scripts());
  });

  // A language's catalogue only adds itself to strings.js's WIZARD_CATALOGUES.
  const isCatalogue = (name) => name.startsWith("lang/");
  const firstWithNamespace = scripts().find((name) => !Object.hasOwn(OWN_GLOBALS, name) && !isCatalogue(name));
  for (const name of scripts()) {
    const expected = isCatalogue(name)
      ? { globals: [], namespaces: [] }
      : Object.hasOwn(OWN_GLOBALS, name)
      ? { globals: OWN_GLOBALS[name], namespaces: [] }
      : // The first namespace also brings the Tunewright object itself.
        { globals: name === firstWithNamespace ? ["Tunewright"] : [], namespaces: [camel(name)] };
    const words = expected.namespaces.length > 0 ? `the namespace ${expected.namespaces[0]}` : `${expected.globals.length} globals`;
    test(`${name}: ${words}`, () => {
      assert.deepEqual(published.get(name), expected);
    });
  }

  // Only by name, which a word of the same name elsewhere also satisfies; what it catches is a
  // member left published after its last caller went.
  test("every member of a namespace is named by another script", () => {
    const unnamed = [];
    for (const name of scripts()) {
      const others = scripts()
        .filter((other) => other !== name)
        .map(codeOf)
        .join("\n");
      for (const namespace of published.get(name).namespaces) {
        for (const member of members.get(namespace)) {
          if (!new RegExp(`\\b${member}\\b`).test(others)) unnamed.push(`${namespace}.${member}`);
        }
      }
    }
    assert.deepEqual(unnamed, []);
  });
});

describe("load order", () => {
  // Every use of the page's namespaces goes through `page` (the script's name for
  // window.Tunewright) or Tunewright itself, by a dotted name: so the dotted names are all the
  // uses there are.
  const ALIAS_USE = /\bpage\b(?!\s*\.\s*\w)/g;
  const ALIAS_DECLARATION = /const page = \(?root\.Tunewright\b/;

  test("every script names the namespaces only by their dotted names", () => {
    for (const name of scripts()) {
      const code = codeOf(name);
      const bare = [...code.matchAll(ALIAS_USE)].length;
      const declared = ALIAS_DECLARATION.test(code) ? 1 : 0;
      assert.equal(bare, declared, `${name}: "page" used other than as page.<namespace>`);
    }
  });

  test("each script calls only namespaces and globals of scripts loaded before it, or its own", () => {
    const order = scripts();
    const owner = new Map();
    order.forEach((name) => {
      for (const namespace of published.get(name).namespaces) owner.set(namespace, name);
    });
    const later = [];
    order.forEach((name, index) => {
      const code = codeOf(name);
      for (const [, namespace] of code.matchAll(NAMESPACE_USE)) {
        const from = owner.get(namespace);
        if (from === undefined) later.push(`${name}: no script registers ${namespace}`);
        else if (order.indexOf(from) > index) later.push(`${name} calls ${namespace} of ${from}, loaded later`);
      }
      for (const [laterIndex, other] of order.entries()) {
        if (laterIndex <= index) continue;
        for (const global of published.get(other).globals.filter((global) => global !== "Tunewright")) {
          if (new RegExp(`\\b${global}\\b`).test(code)) later.push(`${name} uses ${global} of ${other}, loaded later`);
        }
      }
    });
    assert.deepEqual([...new Set(later)], []);
  });
});

describe("the architecture's table of page files", () => {
  test("has one row for every script of the page and no other", () => {
    // The languages' catalogues share one row.
    const own = scripts().filter((name) => !name.startsWith("lang/"));
    assert.deepEqual([...architectureTable().keys()].sort(), own.sort());
  });

  // What the window gives a page, which a pure module does without.
  const PAGE_WORDS = /\b(document|window|navigator|requestAnimationFrame|cancelAnimationFrame|addEventListener|getComputedStyle|setTimeout|setInterval|ResizeObserver|IntersectionObserver)\b/;
  const WRAPPER = '})(typeof window !== "undefined" ? window : globalThis);';

  test("a module it calls pure uses none of the window's globals and calls only pure modules", () => {
    const table = architectureTable();
    const pure = [...table.keys()].filter((name) => table.get(name).startsWith("pure"));
    assert.ok(pure.length > 0);
    const tables = new Set([...published.get("strings.js").globals, ...published.get("scancode.js").globals, "Tunewright"]);
    const pureNamespaces = new Set(pure.map(camel));
    for (const name of pure) {
      const code = codeOf(name).replace(WRAPPER, "");
      const word = PAGE_WORDS.exec(code);
      assert.equal(word, null, `${name} uses ${word && word[0]}`);
      for (const [, global] of code.matchAll(/\broot\s*\.\s*(\w+)/g)) {
        assert.ok(tables.has(global), `${name} uses root.${global}`);
      }
      for (const [, namespace] of code.matchAll(NAMESPACE_USE)) {
        assert.ok(pureNamespaces.has(namespace), `${name} calls ${namespace}, which is not pure`);
      }
    }
  });
});
