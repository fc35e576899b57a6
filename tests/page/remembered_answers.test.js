"use strict";

// What the last save's answers offer the next visit, in plain node: which answers are offered at
// all, and which of them "Use my current setup" takes.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");
const { demoWizard, option, step } = require("./wizard_fixture");

const { rememberedOf, takeRemembered, answersToKeep } = pageModules().rememberedAnswers;

const plain = (answers) => (answers === null ? null : { ...answers });
const kept = (answers) => rememberedOf({ answers, title: "Quickforge Setup", saved: "2026-12-15T14:02:33Z", current: true, problem: null });

describe("rememberedOf", () => {
  const cases = [
    ["nothing kept", { answers: null, title: null, saved: null, current: false, problem: null }, null],
    ["an unreadable file offers nothing", { answers: null, current: false, problem: "wizard_answers.json: not JSON" }, null],
    ["a problem beside answers still offers nothing", { answers: { cheats: "on" }, current: true, problem: "odd" }, null],
    ["a reply that is not a record", "oops", null],
    ["answers kept from another shape of the wizard are still offered", { answers: { cheats: "on" }, current: false, problem: null }, { cheats: "on" }],
    ["only text answers count", { answers: { cheats: "on", startup: 3, hud_scale: null }, current: true, problem: null }, { cheats: "on" }],
  ];
  for (const [name, reply, expected] of cases) {
    test(name, () => assert.deepEqual(plain(rememberedOf(reply)), expected));
  }

  test("a step called __proto__ is an ordinary step", () => {
    const remembered = rememberedOf(JSON.parse('{"answers": {"__proto__": "x"}, "problem": null}'));
    assert.equal(Object.getPrototypeOf(remembered), null);
    assert.equal(remembered.__proto__, "x");
    assert.deepEqual(Object.keys(answersToKeep(remembered)), ["__proto__"]);
  });
});

describe("takeRemembered", () => {
  const FULL = {
    aspect_ratio: "widescreen",
    perspective: "third_person",
    crosshair: "Dynamic",
    hud_layout: "modern",
    // widescreen's preset would make this "expanded": the player changed it afterwards.
    hud_scale: "original",
    startup: "None",
    cheats: "on",
  };
  const cases = [
    ["every answer that still fits is taken as it was, presets not applied over it", FULL, FULL],
    ["a step that no longer exists is dropped", { gone: "x", cheats: "on" }, { cheats: "on" }],
    ["an option that no longer exists is dropped", { startup: "Removed", cheats: "on" }, { cheats: "on" }],
    ["a step hidden by the answers taken before it is dropped", { perspective: "first_person", crosshair: "Dynamic" }, { perspective: "first_person" }],
    ["a step that shows through an answer taken before it is kept", { perspective: "third_person", crosshair: "Static" }, { perspective: "third_person", crosshair: "Static" }],
    ["an option hidden by the answers taken before it is dropped", { perspective: "third_person", hud_layout: "immersive" }, { perspective: "third_person" }],
    ["an option that shows through an earlier answer is kept", { perspective: "first_person", hud_layout: "immersive" }, { perspective: "first_person", hud_layout: "immersive" }],
    ["a lone answer takes no preset with it", { aspect_ratio: "standard" }, { aspect_ratio: "standard" }],
    ["nothing kept takes nothing", {}, {}],
  ];
  for (const [name, answers, expected] of cases) {
    test(name, () => assert.deepEqual(plain(takeRemembered(demoWizard(), kept(answers))), expected));
  }

  test("conditions are read in step order, as the answers are taken", () => {
    // "late" decides whether "early" shows, but comes after it: when "early" is taken, "late"
    // has no answer yet.
    const wizard = demoWizard();
    wizard.steps = [
      step("early", [option("early", "a")], { show_if: { late: "x" } }),
      step("late", [option("late", "x")]),
    ];
    assert.deepEqual(plain(takeRemembered(wizard, kept({ early: "a", late: "x" }))), { late: "x" });
  });

  test("no kept answers take nothing", () => {
    assert.deepEqual(plain(takeRemembered(demoWizard(), null)), {});
  });
});
