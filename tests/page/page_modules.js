"use strict";

// The page's scripts in plain node, without a page: every script of the page list, loaded in its
// order, except app.js, which starts the page. None of them touches a page while it loads, so
// their plain functions are tested as they are, without jsdom.

const fs = require("node:fs");
const path = require("node:path");

const DIST = path.join(__dirname, "..", "..", "dist");

// The page files the program serves, as the build reads them from dist/page_files.txt: a name
// and a content type a line, "#" starting a comment line.
function pageFiles() {
  return fs
    .readFileSync(path.join(DIST, "page_files.txt"), "utf8")
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "" && !line.startsWith("#"))
    .map((line) => {
      const [name, type] = line.split(/\s+/);
      return { name, type };
    });
}

// The page's namespaces (`Tunewright.wizardAnswers` and the rest); the string table and the key
// table are on the global object, as on the page.
function pageModules() {
  for (const { name } of pageFiles()) {
    if (name.endsWith(".js") && name !== "app.js") require(path.join(DIST, name));
  }
  return globalThis.Tunewright;
}

module.exports = { DIST, pageFiles, pageModules };
