"use strict";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { JSDOM } = require("jsdom");
const {
  INDEX_HTML,
  JSDOM_OPTIONS,
  ariaHidden,
  baseScreenClasses,
  callNames,
  loadPage,
  namedFiles,
  pageFiles,
  settle,
} = require("./page_harness");

const BASE = ["screen-landing", "screen-error", "screen-controls", "screen-question", "screen-restore", "screen-review"];

describe("page markup", () => {
  test("holds the seven sections in order, only the landing shown", async () => {
    const { document } = await loadPage();
    const sections = [...document.querySelectorAll("#app > section")];
    assert.deepEqual(
      sections.map((section) => section.id),
      ["screen-landing", "screen-error", "screen-controls", "screen-dialog", "screen-question", "screen-restore", "screen-review"],
    );
    assert.deepEqual(
      sections.map((section) => section.getAttribute("aria-hidden")),
      ["false", "true", "true", "true", "true", "true", "true"],
    );
    assert.equal(document.documentElement.lang, "en");
  });

  test("loads the served files in the order the page list gives them, and no other", () => {
    const { document } = new JSDOM(INDEX_HTML).window;
    const [first, ...named] = pageFiles().map((file) => file.name);
    assert.equal(first, "index.html");
    assert.deepEqual(namedFiles(document), named);
  });

  test("starts on the landing class before any script runs", () => {
    const { document } = new JSDOM(INDEX_HTML).window;
    assert.equal(document.body.className, "screen-landing");
    assert.equal(document.title, "Gallowind");
    const note = document.getElementById("landing-version-note");
    assert.equal(note.hidden, true);
    assert.equal(note.textContent, "");
    assert.equal(document.getElementById("controls-dirty").hidden, true);
    assert.equal(document.getElementById("landing-version").textContent, "v0.1.0");
  });

  test("publishes only the page's named globals", async () => {
    const bare = new JSDOM("", JSDOM_OPTIONS).window;
    const before = new Set(Object.getOwnPropertyNames(bare));
    const { window } = await loadPage();
    const added = Object.getOwnPropertyNames(window)
      .filter((name) => !before.has(name))
      .sort();
    assert.deepEqual(added, [
      "CODE_TO_SCANCODE",
      "CONTROLS_LAYOUT",
      "SCANCODE_TO_CODE",
      "Tunewright",
      "WIZARD_CATALOGUES",
      "WIZARD_STRINGS",
      "applyStaticUi",
      "chooseLanguage",
      "codeDisplayName",
      "codeToScancode",
      "currentLanguage",
      "escapeHtml",
      "keyNameIn",
      "languages",
      "resolveString",
      "scancodeDisplayName",
      "setLanguage",
      "t",
      "tHtml",
      "tunewright",
    ]);
  });

  test("before start-up has answered, no dialog is open and nothing is drawn", async () => {
    const { window, document } = await loadPage({ commands: { bootstrap_runtime: () => new Promise(() => {}) } });
    assert.equal(window.Tunewright.screens.dialogName(), null);
    assert.deepEqual(
      [...document.body.classList].filter((name) => name.startsWith("screen-")),
      ["screen-landing"],
    );
    assert.equal(document.getElementById("controls-dirty").hidden, true);
    for (const id of ["options-grid", "controller-labels", "actions-list", "error-list"]) {
      assert.equal(document.getElementById(id).children.length, 0, id);
    }
  });
});

describe("showScreen", () => {
  for (const name of BASE) {
    test(`${name} becomes the only base class and the only visible base section`, async () => {
      const { window, document } = await loadPage();
      // Start from a different screen so every switch really changes something.
      window.Tunewright.screens.showScreen(name === "screen-error" ? "screen-controls" : "screen-error");
      window.Tunewright.screens.showScreen(name);
      assert.deepEqual(baseScreenClasses(document), [name]);
      for (const other of BASE) {
        assert.equal(ariaHidden(document, other), other === name ? "false" : "true", other);
      }
      assert.equal(ariaHidden(document, "screen-dialog"), "true");
    });
  }

  test("leaves an open dialog open", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({ name: "probe", title: "Probe" });
    window.Tunewright.screens.showScreen("screen-controls");
    assert.ok(document.body.classList.contains("screen-dialog"));
    assert.equal(ariaHidden(document, "screen-dialog"), "false");
    assert.equal(window.Tunewright.screens.dialogName(), "probe");
    assert.deepEqual(baseScreenClasses(document), ["screen-controls"]);
  });
});

describe("aria-hidden", () => {
  test("follows the shown screen, back and forth, and a screen the markup lacks is passed over", async () => {
    const { window, document } = await loadPage();
    document.getElementById("screen-review").remove();
    assert.doesNotThrow(() => window.Tunewright.screens.showScreen("screen-question"));
    assert.equal(ariaHidden(document, "screen-question"), "false");
    window.Tunewright.screens.showScreen("screen-landing");
    assert.equal(ariaHidden(document, "screen-question"), "true");
    assert.equal(ariaHidden(document, "screen-landing"), "false");
  });
});

describe("goMenu and window operations", () => {
  test("goMenu resets the window title and returns to the landing screen", async () => {
    const { window, document, bridge } = await loadPage();
    window.Tunewright.screens.showScreen("screen-question");
    bridge.calls.length = 0;
    window.Tunewright.screens.goMenu();
    assert.deepEqual(bridge.calls, [{ name: "window.setTitle", args: ["Gallowind"] }]);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("goMenu does not wait for the title and survives a refused one", async () => {
    let refuse = false;
    const { window, document } = await loadPage({
      win: { setTitle: () => (refuse ? Promise.reject("no title") : undefined) },
    });
    refuse = true;
    window.Tunewright.screens.showScreen("screen-controls");
    window.Tunewright.screens.goMenu();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("setWindowTitle goes through the bridge, or does nothing without its window part", async () => {
    const withWindow = await loadPage();
    withWindow.bridge.calls.length = 0;
    await withWindow.window.Tunewright.bridge.setWindowTitle("Step 2");
    assert.deepEqual(withWindow.bridge.calls, [{ name: "window.setTitle", args: ["Step 2"] }]);

    const without = await loadPage({ withWindow: false });
    without.bridge.calls.length = 0;
    await without.window.Tunewright.bridge.setWindowTitle("Step 2");
    assert.deepEqual(without.bridge.calls, []);
  });

  test("the Exit button closes the window", async () => {
    const { document, bridge } = await loadPage();
    bridge.calls.length = 0;
    document.getElementById("landing-exit-button").click();
    await settle();
    assert.deepEqual(callNames(bridge), ["window.close"]);
  });

  test("a refused close from the Exit button ends on the error screen instead of going unnoticed", async () => {
    const { document } = await loadPage({ win: { close: () => Promise.reject("cannot close") } });
    document.getElementById("landing-exit-button").click();
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.equal(document.getElementById("error-list").textContent, "cannot close");
  });

  test("quitApp asks the window to close and hands back its promise", async () => {
    const { window, bridge } = await loadPage();
    bridge.calls.length = 0;
    const result = window.Tunewright.bridge.quitApp();
    assert.equal(typeof result.then, "function");
    await result;
    assert.deepEqual(callNames(bridge), ["window.close"]);
  });
});

describe("renderVersionNote", () => {
  const cases = [
    [null, true, ""],
    ["", true, ""],
    ["QF HUD is a different version than this setup tool.", false, "QF HUD is a different version than this setup tool."],
    ["<b>v2</b> & newer", false, "<b>v2</b> & newer"],
  ];
  for (const [note, hidden, text] of cases) {
    test(`${JSON.stringify(note)} -> ${hidden ? "hidden" : "shown"}`, async () => {
      const { window, document } = await loadPage();
      window.Tunewright.screens.renderVersionNote(note);
      const element = document.getElementById("landing-version-note");
      assert.equal(element.hidden, hidden);
      assert.equal(element.textContent, text);
      assert.equal(element.children.length, 0, "the note is never parsed as HTML");
    });
  }

  test("a later null hides a note shown before", async () => {
    const { window, document } = await loadPage();
    const element = document.getElementById("landing-version-note");
    assert.equal(element.hidden, false);
    window.Tunewright.screens.renderVersionNote(null);
    assert.equal(element.hidden, true);
    assert.equal(element.textContent, "");
  });
});
