"use strict";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { BOOTSTRAP_OK, ariaHidden, baseScreenClasses, callNames, deferred, loadPage, settle } = require("./page_harness");

const PORTABLE_MISSING = 'Could not find "portable.txt" in the folder containing this program.';

function errorLines(document) {
  return [...document.querySelectorAll("#error-list > li")].map((item) => item.textContent);
}

// What the player could see at the moment the shell was asked to show the window.
function snapshotAtShow(window, name) {
  if (name !== "window.show") return {};
  const { document } = window;
  return {
    screens: ["screen-landing", "screen-error", "screen-controls", "screen-question"].filter((id) => ariaHidden(document, id) === "false"),
    screenClasses: [...document.body.classList].filter((name) => name.startsWith("screen-")),
    focused: document.activeElement.id,
  };
}

describe("showFatalError", () => {
  const cases = [
    ["a report's lines, in order", { errors: ["first <line>", "second & last"] }, ["first <line>", "second & last"]],
    ["a report without lines", { errors: [] }, []],
    ["a plain string", "load_controls failed: bad file", ["load_controls failed: bad file"]],
    ["an Error", new Error("boom"), ["Error: boom"]],
    ["an object without an errors array", { errors: "not a list" }, ["[object Object]"]],
    ["null", null, ["null"]],
    ["a number", 7, ["7"]],
  ];
  for (const [name, failure, lines] of cases) {
    test(name, async () => {
      const { window, document } = await loadPage();
      window.Tunewright.screens.showFatalError(failure);
      assert.deepEqual(errorLines(document), lines);
      assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
      assert.equal(ariaHidden(document, "screen-error"), "false");
      assert.equal(ariaHidden(document, "screen-landing"), "true");
    });
  }

  test("shows lines as text only and replaces earlier ones", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showFatalError({ errors: ["old one", "old two"] });
    window.Tunewright.screens.showFatalError({ errors: ['<img src="x" onerror="boom()">'] });
    assert.deepEqual(errorLines(document), ['<img src="x" onerror="boom()">']);
    assert.equal(document.querySelector("#error-list img"), null);
  });
});

describe("start routine", () => {
  test("on success keeps the runtime facts, draws the landing screen, then shows the window full screen", async () => {
    const { window, document, bridge } = await loadPage({ onCall: snapshotAtShow });
    assert.deepEqual(callNames(bridge), [
      "invoke",
      "invoke",
      "invoke",
      "window.setTitle",
      "window.setFullscreen",
      "window.show",
    ]);
    assert.deepEqual(bridge.calls[0].args, ["load_settings", {}]);
    assert.deepEqual(bridge.calls[1].args, ["bootstrap_runtime", {}]);
    assert.deepEqual(bridge.calls[2].args, ["list_backups", {}]);
    assert.deepEqual(bridge.calls[3].args, ["Gallowind"]);
    assert.deepEqual(bridge.calls[4].args, [true]);
    assert.deepEqual(bridge.calls[5].screens, ["screen-landing"]);
    assert.deepEqual(bridge.calls[5].screenClasses, ["screen-landing"]);
    assert.equal(bridge.calls[5].focused, "landing-mods-button", "Enter works at once");

    const note = document.getElementById("landing-version-note");
    assert.equal(note.hidden, false);
    assert.equal(note.textContent, BOOTSTRAP_OK.version_note);
    assert.equal(document.title, "Gallowind");
    assert.equal(document.querySelector(".landing-card__title").textContent, "Welcome!");
  });

  const notes = [
    ["absent", undefined],
    ["null", null],
    ["empty", ""],
  ];
  for (const [name, versionNote] of notes) {
    test(`a version note that is ${name} stays hidden`, async () => {
      const reply = { ...BOOTSTRAP_OK, version_note: versionNote };
      if (versionNote === undefined) delete reply.version_note;
      const { window, document } = await loadPage({ commands: { bootstrap_runtime: () => reply } });
      assert.equal(document.getElementById("landing-version-note").hidden, true);
      assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    });
  }

  test("on a failed bootstrap lists the report's lines and still shows the window full screen", async () => {
    const { window, document, bridge } = await loadPage({
      commands: { bootstrap_runtime: () => Promise.reject({ errors: [PORTABLE_MISSING] }) },
      onCall: snapshotAtShow,
    });
    assert.deepEqual(errorLines(document), [PORTABLE_MISSING]);
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.deepEqual(callNames(bridge), ["invoke", "invoke", "gameFolder.options", "window.setFullscreen", "window.show"]);
    assert.deepEqual(bridge.calls[4].screens, ["screen-error"]);
    assert.equal(document.querySelector(".error-card__title").textContent, "Tunewright could not start");
    // The back end's line stays as it is; the page says the one step that helps.
    assert.equal(document.getElementById("error-advice").hidden, false);
    assert.equal(document.getElementById("error-advice").textContent, "Start Tunewright from the game's folder \u2014 the one that holds portable.txt");
  });

  test("a failure after the bootstrap, such as a refused title, ends on the error screen as text", async () => {
    const { document, bridge } = await loadPage({
      win: { setTitle: () => Promise.reject("window is gone") },
      onCall: snapshotAtShow,
    });
    assert.deepEqual(errorLines(document), ["window is gone"]);
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.deepEqual(callNames(bridge).slice(-2), ["window.setFullscreen", "window.show"]);
    assert.deepEqual(bridge.calls.at(-1).screens, ["screen-error"]);
  });

  test("a reply that is not an object ends on the error screen", async () => {
    const { document } = await loadPage({ commands: { bootstrap_runtime: () => null } });
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.equal(errorLines(document).length, 1);
    assert.match(errorLines(document)[0], /TypeError/);
  });

  test("asks for the window only after full screen was granted", async () => {
    const fullscreen = deferred();
    const { bridge } = await loadPage({ win: { setFullscreen: () => fullscreen.promise } });
    assert.deepEqual(callNames(bridge).slice(-1), ["window.setFullscreen"]);
    fullscreen.resolve();
    await settle();
    assert.deepEqual(callNames(bridge).slice(-2), ["window.setFullscreen", "window.show"]);
  });

  test("does not draw the landing screen before the window title is set", async () => {
    const title = deferred();
    const { document, bridge } = await loadPage({ win: { setTitle: () => title.promise } });
    assert.deepEqual(callNames(bridge), ["invoke", "invoke", "invoke", "window.setTitle"]);
    title.resolve();
    await settle();
    assert.deepEqual(callNames(bridge), ["invoke", "invoke", "invoke", "window.setTitle", "window.setFullscreen", "window.show"]);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("still shows the window when full screen is refused", async () => {
    const { bridge } = await loadPage({ win: { setFullscreen: () => Promise.reject("no full screen") } });
    assert.deepEqual(callNames(bridge).slice(-2), ["window.setFullscreen", "window.show"]);
  });

  test("without the bridge's window part runs the bootstrap and skips the window calls", async () => {
    const { document, bridge } = await loadPage({ withWindow: false });
    assert.deepEqual(callNames(bridge), ["invoke", "invoke", "invoke"]);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.equal(document.getElementById("landing-version-note").hidden, false);
  });

  test("fills the page's texts before the bootstrap answers", async () => {
    const { document, bridge } = await loadPage({ commands: { bootstrap_runtime: () => new Promise(() => {}) } });
    assert.deepEqual(callNames(bridge), ["invoke", "invoke"]);
    assert.equal(document.getElementById("landing-exit-button").textContent, "Exit");
    assert.equal(document.title, "Gallowind");
  });
});
