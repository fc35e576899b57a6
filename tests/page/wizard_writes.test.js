"use strict";

// What the Save sends for a set of answers: the page's rule against the table of cases that
// tunewright-cli wizard_writes answers too (tests/shared/wizard_writes_cases.json), so the two
// can never drift apart. The table's steps are load_wizard's for its wizard.toml; the back end's
// test checks that they still are.

const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { pageModules } = require("./page_modules");

const rules = pageModules().wizardAnswers;
const table = require(path.join(__dirname, "..", "shared", "wizard_writes_cases.json"));

// The answers as a player's picks in turn (each through chooseOption, as a click on a card),
// then the Save's writes of what the player ends with.
function writesForAnswers(wizard, answers) {
  const picked = rules.takeInStepOrder(wizard, answers, (taken, step, option) =>
    rules.chooseOption(wizard, taken, step, option),
  );
  return { answers: { ...picked }, ops: rules.collectWrites(wizard, picked) };
}

for (const { name, answers, expect } of table.cases) {
  test(`wizard_writes: ${name}`, () => {
    assert.deepEqual(writesForAnswers({ steps: table.steps }, answers), expect);
  });
}

test("the table has cases", () => {
  assert.ok(table.cases.length > 0);
});
