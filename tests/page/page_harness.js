"use strict";

// Loads dist/index.html in jsdom and runs the real page scripts, in the order
// the page lists them, against a stubbed shell bridge that records every call.
// jsdom is loaded with the first page, so files that test only plain functions
// never load it.

const fs = require("node:fs");
const path = require("node:path");
const { DIST, pageFiles } = require("./page_modules");

const INDEX_HTML = fs.readFileSync(path.join(DIST, "index.html"), "utf8");

const BOOTSTRAP_OK = Object.freeze({
  portable_root: "/games/q",
  mod_config_drift: { has_drift: true, entries: [], summary: "1 mod has settings that differ." },
  version_note:
    "QF Inventory is a different version than this setup tool. Options it doesn't recognize are left as they are.",
});

// Nothing picked, a system that names no language: the page starts in English.
const NO_SETTINGS = Object.freeze({ language: null, reduceMotion: null, systemLanguages: [] });

function deferred() {
  let resolve;
  let reject;
  const promise = new Promise((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// `commands` maps a command name to a handler (args) => value | Promise; a
// handler that throws or rejects makes invoke reject with that value. `win`
// overrides window methods the same way, and `gameFolder` the game folder's
// (by default the window has its game folder: nothing to choose); `withWindow:
// false` leaves the window part out, as a shell without it would.
// Page values belong to the page's realm; cloned, they compare with plain
// node values under assert's strict deep equality.
function toPlain(value) {
  try {
    return structuredClone(value);
  } catch {
    return value;
  }
}

const HAS_GAME_FOLDER = Object.freeze({ canChoose: false, recent: [] });

function createBridge({ commands = {}, win = {}, gameFolder = {}, withWindow = true, onCall } = {}) {
  const calls = [];
  const record = (name, args) => {
    const entry = { name, args: args.map(toPlain) };
    if (onCall) Object.assign(entry, onCall(name, args));
    calls.push(entry);
  };
  const run = (handler, args) => {
    try {
      return Promise.resolve(handler(...args));
    } catch (failure) {
      return Promise.reject(failure);
    }
  };
  const allCommands = {
    load_settings: () => NO_SETTINGS,
    save_settings: () => ({ ok: true }),
    bootstrap_runtime: () => BOOTSTRAP_OK,
    list_backups: () => [],
    ...commands,
  };

  const bridge = {
    calls,
    invoke(command, args) {
      record("invoke", [command, args]);
      const handler = allCommands[command];
      if (!handler) return Promise.reject(`unknown command ${command}`);
      return run(handler, [args]);
    },
    joinPath(folder, relative) {
      record("joinPath", [folder, relative]);
      return Promise.resolve(`${folder}/${relative}`);
    },
    localFileUrl(absolutePath) {
      record("localFileUrl", [absolutePath]);
      return `file://${absolutePath}`;
    },
  };
  const folderMethod = (name, answer) => (...args) => {
    record(`gameFolder.${name}`, args);
    return run(gameFolder[name] || answer, args);
  };
  bridge.gameFolder = {
    options: folderMethod("options", () => HAS_GAME_FOLDER),
    choose: folderMethod("choose", () => null),
    use: folderMethod("use", (folder) => folder),
  };
  if (withWindow) {
    const method = (name) => (...args) => {
      record(`window.${name}`, args);
      return win[name] ? run(win[name], args) : Promise.resolve();
    };
    bridge.window = {
      setTitle: method("setTitle"),
      setFullscreen: method("setFullscreen"),
      show: method("show"),
      close: method("close"),
      reload: method("reload"),
    };
  }
  return bridge;
}

function scriptSources(document) {
  return [...document.querySelectorAll("script[src]")].map((script) => script.getAttribute("src"));
}

// Every file the markup loads, in document order: style sheets, pictures and scripts.
function namedFiles(document) {
  return [...document.querySelectorAll('link[rel="stylesheet"][href], img[src], script[src]')].map((element) =>
    element.getAttribute(element.tagName === "LINK" ? "href" : "src"),
  );
}

// Returns once the page's start routine has run as far as the bridge lets it:
// stub replies settle as microtasks, which all drain before a timer fires.
function settle() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

const JSDOM_OPTIONS = Object.freeze({
  url: "tunewright://app/index.html",
  runScripts: "outside-only",
  pretendToBeVisual: true,
});

async function loadPage(bridgeOptions = {}) {
  const { JSDOM } = require("jsdom");
  const dom = new JSDOM(INDEX_HTML, JSDOM_OPTIONS);
  const { window } = dom;
  const bridge = createBridge({
    ...bridgeOptions,
    onCall: (name, args) => (bridgeOptions.onCall ? bridgeOptions.onCall(window, name, args) : {}),
  });
  window.tunewright = bridge;
  // jsdom plays no media; its clips record what the page asks of them instead, and say they
  // play from play() until pause() or load().
  const mediaCalls = [];
  for (const name of ["play", "pause", "load"]) {
    window.HTMLMediaElement.prototype[name] = function () {
      mediaCalls.push({ element: this, name });
      Object.defineProperty(this, "paused", { configurable: true, value: name !== "play" });
      return name === "play" ? window.Promise.resolve() : undefined;
    };
  }
  // What a test gives the window before the page's scripts see it (an IntersectionObserver, a
  // frame clock).
  if (bridgeOptions.beforeScripts) bridgeOptions.beforeScripts(window);
  for (const src of scriptSources(window.document)) {
    window.eval(fs.readFileSync(path.join(DIST, src), "utf8"));
    // What a test looks at after each script (what it published).
    if (bridgeOptions.afterScript) bridgeOptions.afterScript(window, src);
  }
  await settle();
  return { dom, window, document: window.document, page: window.Tunewright, bridge, mediaCalls };
}

// A key-down sent to whatever has the focus, as the keyboard would send it; `init` adds to the
// event (shiftKey, repeat, code). Returns whether the page took the key (prevented its default).
function pressKey(window, key, init = {}) {
  const event = new window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...init });
  (window.document.activeElement || window.document.body).dispatchEvent(event);
  return event.defaultPrevented;
}

// The text (or id, for an element without text) of what has the focus.
function focusedLabel(document) {
  const focused = document.activeElement;
  if (!focused || focused === document.body) return null;
  return focused.textContent || focused.id;
}

function callNames(bridge) {
  return bridge.calls.map((call) => call.name);
}

function baseScreenClasses(document) {
  return ["screen-landing", "screen-error", "screen-controls", "screen-question", "screen-restore", "screen-review"].filter((name) =>
    document.body.classList.contains(name),
  );
}

function ariaHidden(document, id) {
  return document.getElementById(id).getAttribute("aria-hidden");
}

module.exports = {
  BOOTSTRAP_OK,
  INDEX_HTML,
  JSDOM_OPTIONS,
  ariaHidden,
  baseScreenClasses,
  callNames,
  deferred,
  focusedLabel,
  loadPage,
  namedFiles,
  pageFiles,
  pressKey,
  settle,
  toPlain,
};
